#pragma once
// The program's entry, behind main().

namespace korvani {

// Runs the whole program and gives the process exit status.
int run(int argc, char** argv);

}  // namespace korvani
