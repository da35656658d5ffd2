#pragma once
// A Console whose output a test can read back.

#include <cstdio>
#include <string>
#include <vector>

#include "terminal/console.h"

namespace korvani::test {

class CapturedConsole {
 public:
  // `color` allows escape sequences; `terminal` makes it act as a terminal (status lines,
  // escapes for text from outside).
  explicit CapturedConsole(bool color = false, bool terminal = false);
  ~CapturedConsole();
  CapturedConsole(const CapturedConsole&) = delete;
  CapturedConsole& operator=(const CapturedConsole&) = delete;

  Console& console() { return console_; }
  // Everything printed so far.
  std::string text();
  // The printed lines, without their newlines.
  std::vector<std::string> lines();

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
  Console console_;
};

}  // namespace korvani::test
