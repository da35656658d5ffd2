#pragma once
// What the process does for itself before anything else runs.

namespace korvani {

struct StandardStreams {
  bool stdout_closed = false;  // a report must not be "written" into /dev/null
};

// Makes the process non-dumpable (no core file, no reading of its memory by other processes
// of the user), so the password and the token cannot be read back from it, and opens
// /dev/null on any of descriptors 0, 1 and 2 that is closed, so that no socket or file can
// take their place. Says whether standard output was closed.
StandardStreams secure_process_start();

}  // namespace korvani
