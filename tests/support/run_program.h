#pragma once
// Running a program to its end with a given environment and standard input.

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace korvani::test {

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
  bool timed_out = false;
};

struct ProgramRun {
  std::vector<std::string> args{};           // args[0] is the executable's path
  std::map<std::string, std::string> env{};  // the whole environment of the child
  std::string input{};                       // written to standard input, which is then closed
  bool close_stdin = false;                  // no standard input at all (closed descriptor 0)
  bool close_stdout = false;  // standard output a pipe whose reading end is already closed
  bool no_stdout = false;     // no standard output at all (closed descriptor 1)
  bool no_stderr = false;     // no standard error at all (closed descriptor 2)
  bool close_stderr = false;  // standard error a pipe whose reading end is already closed
  std::string stdout_path{};  // standard output this file (such as /dev/full) instead of a pipe
  std::string stderr_path{};  // standard error this file instead of a pipe
  std::string cwd{};          // "" keeps the current folder
  std::chrono::seconds timeout{60};
};

// Runs `run` with pipes for its three standard streams, in a session of its own (so it sees
// no terminal), and collects its output. A child still running at the time-out is killed,
// also one whose outputs were closed or redirected.
ProgramResult run_program(const ProgramRun& run);

}  // namespace korvani::test
