#pragma once
// Every way the program can end.

namespace korvani {

enum class ExitStatus : int {
  ok = 0,
  login_failed = 1,
  usage = 2,
  nothing_retrieved = 3,
  incomplete = 4,  // a report printed, but at least one chunk failed
  write_failed = 5,
  // A signal ends the program with 128 + its number (130 for Ctrl-C): see interrupt.h.
};

}  // namespace korvani
