#pragma once
// An animated busy line shown while one blocking call runs.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "terminal/console.h"

namespace korvani {

// Scoped: shows a spinner with `message` in `style` on a terminal until destroyed.
// Lines printed through the console meanwhile appear above it, whole. Not a terminal:
// nothing is animated and nothing is left behind.
class StatusIndicator {
 public:
  StatusIndicator(Console& console, std::string message, Style style);
  ~StatusIndicator();
  StatusIndicator(const StatusIndicator&) = delete;
  StatusIndicator& operator=(const StatusIndicator&) = delete;

 private:
  void animate();

  Console& console_;
  std::string message_;
  Style style_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool running_ = false;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace korvani
