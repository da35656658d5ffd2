#include "app/process/out_of_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <new>

#include "app/exit_status.h"
#include "terminal/interrupt.h"

namespace korvani {
namespace {

std::terminate_handler g_previous_terminate = nullptr;

// Nothing here allocates: there may be nothing left to allocate.
[[noreturn]] void leave_out_of_memory() {
  clean_up_for_exit();
  static constexpr char kLine[] = "korvani: out of memory\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  // Like a failed write: what was asked for was not delivered.
  _exit(static_cast<int>(ExitStatus::write_failed));
}

// Called by `new` when it cannot allocate, before it would throw: in any thread, and also
// where a catch (...) would have taken the exception for another failure.
void on_failed_new() { leave_out_of_memory(); }

// Whether the exception being handled (the one that reached std::terminate) is a bad_alloc.
bool handling_bad_alloc() {
  if (!std::current_exception()) return false;
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
  }
  return false;
}

// Reached before the stack is unwound, so what the handlers are to undo is still registered.
[[noreturn]] void on_terminate() {
  if (handling_bad_alloc()) leave_out_of_memory();
  clean_up_for_exit();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

}  // namespace

void end_cleanly_when_out_of_memory() {
  std::set_new_handler(on_failed_new);
  g_previous_terminate = std::set_terminate(on_terminate);
}

}  // namespace korvani
