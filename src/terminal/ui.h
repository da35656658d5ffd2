#pragma once
// What a menu action talks to the user through.

#include <functional>
#include <string_view>

#include "terminal/console.h"
#include "terminal/prompt.h"

namespace korvani {

struct Ui {
  Console& console;
  Prompter& prompter;
  // Shows a text made to read (a table, rendered for `console`) through the pager when it
  // should go there: true once it has been shown; false when the console is to print it.
  std::function<bool(std::string_view)> page = {};
};

}  // namespace korvani
