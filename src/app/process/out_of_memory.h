#pragma once
// Running out of memory ends the program as cleanly as a signal that ends it.

namespace korvani {

// From now on, memory that cannot be had (a failed `new` in any thread, std::nothrow ones
// included, or a std::bad_alloc that nothing catches) ends the program with "korvani: out of
// memory" on standard error and status 5, after clean_up_for_exit(): the cleanup run, the
// temporary file removed, the terminal put back. Any other exception that nothing catches gets
// the same clean-up before the program aborts as it would have. The interrupt handlers must be
// installed first.
void end_cleanly_when_out_of_memory();

}  // namespace korvani
