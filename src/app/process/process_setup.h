#pragma once
// What the process does for itself before anything else runs.

namespace korvani {

// Which of descriptors 0, 1 and 2 were closed when the program started (and now hold
// /dev/null): a report must not be "written" into /dev/null.
struct StandardStreams {
  bool stdin_closed = false;
  bool stdout_closed = false;
  bool stderr_closed = false;

  // Whether `fd` is one of the three and was closed.
  bool closed(int fd) const {
    return (fd == 0 && stdin_closed) || (fd == 1 && stdout_closed) || (fd == 2 && stderr_closed);
  }
};

// Makes the process non-dumpable (no core file, no reading of its memory by other processes
// of the user), so the password and the token cannot be read back from it, and opens
// /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no socket or file can
// take their place. Says which of them were closed.
StandardStreams secure_process_start();

}  // namespace korvani
