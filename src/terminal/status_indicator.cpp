/*
 * Shows a message with a turning glyph on the console's status line while other work runs. The
 * constructor draws the first frame and starts a thread that draws the rest; set_message only
 * swaps the text, which the next frame picks up. mutex_ guards the text and, once the thread runs,
 * running_.
 */
#include "terminal/status_indicator.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <string_view>
#include <system_error>
#include <utility>

namespace korvani {
namespace {

constexpr std::array<std::string_view, 10> kFrames = {"⠋", "⠙", "⠹", "⠸", "⠼",
                                                      "⠴", "⠦", "⠧", "⠇", "⠏"};
constexpr std::array<std::string_view, 4> kAsciiFrames = {"|", "/", "-", "\\"};
// Ten frames make a turn in 0.8 seconds, the four ASCII ones in 0.32.
constexpr auto kFrameTime = std::chrono::milliseconds(80);

}  // namespace

StatusIndicator::StatusIndicator(Console& console, std::string message, Style style)
    : console_(console), style_(style), message_(std::move(message)) {
  if (!console_.is_terminal()) return;
  if (!console_.cursor_control()) {
    console_.print({{message_, style_}});
    return;
  }
  // A key typed now would be echoed into the status line and break it.
  if (console_.input_fd() >= 0 && isatty(console_.input_fd())) {
    silent_.emplace(console_.input_fd(), TerminalMode::silent);
  }
  draw(0);
  // Set before the thread starts, or animate could find it false and end at once.
  running_ = true;
  try {
    thread_ = std::thread(&StatusIndicator::animate, this);
  } catch (const std::system_error&) {
    running_ = false;  // no thread: the first frame stays until the destructor clears it
  }
}

StatusIndicator::~StatusIndicator() {
  if (!console_.cursor_control()) return;
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  stop_.notify_all();
  // Joined with mutex_ released, since animate needs it to finish, and before the line is cleared,
  // or a late frame could draw it again.
  if (thread_.joinable()) thread_.join();
  console_.clear_status_line();
}

void StatusIndicator::set_message(std::string message, std::string counter) {
  std::lock_guard lock(mutex_);
  message_ = std::move(message);
  counter_ = std::move(counter);
}

void StatusIndicator::draw(std::size_t frame) {
  std::string message;
  std::string counter;
  {
    // Copied under the lock so that set_message need not wait for the console to write.
    std::lock_guard lock(mutex_);
    message = message_;
    counter = counter_;
  }
  const std::string_view glyph = console_.unicode() ? kFrames[frame % kFrames.size()]
                                                    : kAsciiFrames[frame % kAsciiFrames.size()];
  std::vector<Span> line = {{std::string(glyph), style_}, {" " + message, style_}};
  if (counter.empty()) return console_.set_status_line(std::move(line));
  line.push_back({" " + counter, style_});
  console_.set_status_line(std::move(line), Console::StatusFit::keep_last);
}

void StatusIndicator::animate() {
  std::size_t frame = 0;
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, kFrameTime, [this] { return !running_; })) {
    // draw locks mutex_ itself, so it must not be held here.
    lock.unlock();
    draw(++frame);
    lock.lock();
  }
}

}  // namespace korvani
