#pragma once
// Ending a command with everything it started, also what left its process group or started a
// session of its own: while it runs this process is their subreaper, so they become its
// children when their parents end, and can be found.

#include <sys/types.h>

namespace korvani {

// Makes this process the subreaper of its descendants (`on`), or no longer.
void adopt_orphans(bool on);

// Kills process group `group` and then every child of this process, level by level as the
// grandchildren come to it, reaping each, until none is left (or after a bounded number of
// levels). Async-signal-safe: the interrupt handlers call it.
void end_child_tree(pid_t group);

}  // namespace korvani
