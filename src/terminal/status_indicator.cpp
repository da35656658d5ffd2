#include "terminal/status_indicator.h"

#include <array>
#include <chrono>
#include <string_view>
#include <system_error>
#include <utility>

namespace korvani {
namespace {

constexpr std::array<std::string_view, 10> kFrames = {"⠋", "⠙", "⠹", "⠸", "⠼",
                                                      "⠴", "⠦", "⠧", "⠇", "⠏"};
constexpr auto kFrameTime = std::chrono::milliseconds(80);

}  // namespace

StatusIndicator::StatusIndicator(Console& console, std::string message, Style style)
    : console_(console), message_(std::move(message)), style_(style) {
  if (!console_.is_terminal()) return;
  console_.set_status_line({{std::string(kFrames[0]), style_}, {" " + message_, style_}});
  running_ = true;
  try {
    thread_ = std::thread(&StatusIndicator::animate, this);
  } catch (const std::system_error&) {
    running_ = false;  // no thread: the first frame stays until the destructor clears it
  }
}

StatusIndicator::~StatusIndicator() {
  if (!console_.is_terminal()) return;
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  stop_.notify_all();
  if (thread_.joinable()) thread_.join();
  console_.clear_status_line();
}

void StatusIndicator::animate() {
  std::size_t frame = 0;
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, kFrameTime, [this] { return !running_; })) {
    frame = (frame + 1) % kFrames.size();
    lock.unlock();
    console_.set_status_line({{std::string(kFrames[frame]), style_}, {" " + message_, style_}});
    lock.lock();
  }
}

}  // namespace korvani
