#pragma once
// Every way the program can end.

namespace korvani {

enum class ExitStatus : int {
  ok = 0,
  login_failed = 1,
  usage = 2,
  nothing_retrieved = 3,
  interrupted = 130,
};

}  // namespace korvani
