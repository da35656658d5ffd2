#pragma once
// An animated busy line shown while one blocking call runs.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "terminal/console.h"
#include "terminal/terminal_mode.h"

namespace korvani {

// Scoped: shows a spinner with `message` in `style` until destroyed. Lines printed through the
// console meanwhile appear above it, whole; keys typed meanwhile are not echoed. A terminal
// without cursor control gets the message once as a plain line; anything else gets nothing.
class StatusIndicator {
 public:
  StatusIndicator(Console& console, std::string message, Style style);
  ~StatusIndicator();
  StatusIndicator(const StatusIndicator&) = delete;
  StatusIndicator& operator=(const StatusIndicator&) = delete;

  // Shows `message`, and after it `counter` ("3/12") when not empty, from the next frame on
  // (only where the line animates). A narrow terminal shortens the message, not the counter.
  void set_message(std::string message, std::string counter = {});

 private:
  void animate();
  void draw(std::size_t frame);

  Console& console_;
  Style style_;
  std::optional<TerminalMode> silent_;  // the input's echo, off while the line runs
  std::mutex mutex_;
  std::condition_variable stop_;
  std::string message_;   // guarded by mutex_
  std::string counter_;   // guarded by mutex_
  bool running_ = false;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace korvani
