/*
 * Collects what a Console prints in a memory stream, which is flushed before its buffer is read
 * back.
 */
#include "support/captured_console.h"

#include <cstdlib>
#include <sstream>

namespace korvani::test {

CapturedConsole::CapturedConsole(bool color, bool terminal)
    : file_(open_memstream(&buffer_, &size_)), console_(file_, color, terminal) {}

CapturedConsole::~CapturedConsole() {
  // Closing comes first, as fclose may still update buffer_; open_memstream leaves freeing it to
  // the caller.
  std::fclose(file_);
  std::free(buffer_);
}

std::string CapturedConsole::text() {
  std::fflush(file_);
  return std::string(buffer_, size_);
}

std::vector<std::string> CapturedConsole::lines() {
  std::vector<std::string> out;
  std::istringstream in(text());
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace korvani::test
