/*
 * Replaces the global operator new and delete with versions over malloc and free that keep two
 * atomic totals, the bytes in use and their peak. A block is counted by its usable size both when
 * it is given out and when it is released, so the two amounts cancel.
 */
#include "counting_allocator.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace korvani::bench {
namespace {

std::atomic<std::size_t> in_use{0};
std::atomic<std::size_t> peak{0};

void* counted(std::size_t size) {
  // malloc(0) may return null, which would pass for a failure here.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  const std::size_t now = in_use += malloc_usable_size(block);
  std::size_t seen = peak.load();
  // A failed exchange reloads `seen`, so the loop ends once this total is stored or another thread
  // has recorded one as high.
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block;
}

void release(void* block) {
  if (block == nullptr) return;
  in_use -= malloc_usable_size(block);
  std::free(block);
}

void* counted_or_throw(std::size_t size) {
  void* block = counted(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

std::size_t heap_in_use() { return in_use; }
std::size_t heap_peak() { return peak; }
// The peak restarts from the bytes now in use, not from zero.
void reset_heap_peak() { peak = in_use.load(); }

}  // namespace korvani::bench

using korvani::bench::counted;
using korvani::bench::counted_or_throw;
using korvani::bench::release;

void* operator new(std::size_t size) { return counted_or_throw(size); }
void* operator new[](std::size_t size) { return counted_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
