#pragma once
// What a menu action talks to the user through.

#include "terminal/console.h"
#include "terminal/prompt.h"

namespace korvani {

struct Ui {
  Console& console;
  Prompter& prompter;
};

}  // namespace korvani
