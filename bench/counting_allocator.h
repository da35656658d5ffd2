#pragma once
// Heap accounting for the benchmarks: this file's .cpp replaces the global operator new and
// delete of the program it is linked into and keeps the bytes in use and their peak.

#include <cstddef>

namespace korvani::bench {

std::size_t heap_in_use();
// The highest heap_in_use() since the last reset_heap_peak().
std::size_t heap_peak();
void reset_heap_peak();

}  // namespace korvani::bench
