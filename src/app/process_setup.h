#pragma once
// What the process does for itself before anything else runs.

namespace korvani {

struct StandardStreams {
  bool stdin_closed = false;
  bool stdout_closed = false;
  bool stderr_closed = false;
};

// Makes the process non-dumpable (no core file, no reading of its memory by other processes
// of the user), so the password and the token cannot be read back from it, and opens
// /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no socket or file can
// take their place. Says which were closed.
StandardStreams secure_process_start();

}  // namespace korvani
