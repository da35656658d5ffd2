#include "terminal/keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/interrupt.h"
#include "util/utf8.h"

namespace korvani {
namespace {

// How long the byte after an ESC may take to arrive and still belong to the same key
// (an arrow key's sequence); past it the ESC was the Esc key alone.
constexpr int kEscapeTimeoutMs = 100;
// A paste arrives in as few reads as the terminal allows.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr char kCtrlC = 0x03;

}  // namespace

void KeyReader::discard() {
  buffer_.clear();
  pos_ = 0;
}

bool KeyReader::has_pending() const {
  if (pos_ < buffer_.size()) return true;
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

int KeyReader::fill(int timeout_ms) {
  // Waiting for a key, a resize or a continue ends the wait too; finishing an escape
  // sequence, they do not.
  const int events = timeout_ms < 0 ? terminal_events_fd() : -1;
  pollfd p[2] = {{fd_, POLLIN, 0}, {events, POLLIN, 0}};
  for (;;) {
    const int ready = poll(p, events >= 0 ? 2 : 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return kTimedOut;
    if (ready < 0) return kEnd;
    if ((p[1].revents & POLLIN) == 0) break;
    // A continue draws everything again, at the width of then.
    const TerminalEvents taken = take_terminal_events();
    if (taken.continued) return kContinued;
    if (taken.resized) return kResized;
    if (p[0].revents != 0) break;
  }
  if (pos_ == buffer_.size()) discard();
  const std::size_t old_size = buffer_.size();
  buffer_.resize(old_size + kBlockSize);
  ssize_t n;
  do n = read(fd_, buffer_.data() + old_size, kBlockSize);
  while (n < 0 && errno == EINTR);
  buffer_.resize(old_size + static_cast<std::size_t>(n > 0 ? n : 0));
  if (n <= 0) return kEnd;
  // Ctrl-C ends the prompt now, not after everything pasted ahead of it.
  const auto interrupt = buffer_.find(kCtrlC, old_size);
  if (interrupt != std::string::npos) {
    buffer_.erase(0, interrupt);
    pos_ = 0;
  }
  return 0;
}

int KeyReader::byte(int timeout_ms) {
  if (pos_ == buffer_.size()) {
    const int status = fill(timeout_ms);
    if (status != 0) return status;
  }
  return static_cast<unsigned char>(buffer_[pos_++]);
}

// The key after an ESC: a CSI ("ESC [") or SS3 ("ESC O") sequence, or Esc alone.
Key KeyReader::escape_key() {
  const int intro = byte(kEscapeTimeoutMs);
  if (intro == kTimedOut || intro == kEnd || intro == 0x1b) return {KeyKind::escape, {}};
  if (intro == kCtrlC) return {KeyKind::cancel, {}};
  if (intro != '[' && intro != 'O') return {};  // Alt+key: not used
  std::string params;
  int final_byte = kTimedOut;
  for (int i = 0; i < 16; ++i) {
    const int b = byte(kEscapeTimeoutMs);
    if (b == kCtrlC) return {KeyKind::cancel, {}};
    if (b < 0) return {};
    if (b >= 0x40 && b <= 0x7E) {
      final_byte = b;
      break;
    }
    params.push_back(static_cast<char>(b));
  }
  switch (final_byte) {
    case 'A':
      return {KeyKind::up, {}};
    case 'B':
      return {KeyKind::down, {}};
    case 'C':
      return {KeyKind::right, {}};
    case 'D':
      return {KeyKind::left, {}};
    case 'H':
      return {KeyKind::home, {}};
    case 'F':
      return {KeyKind::end, {}};
    case '~': {
      const std::string number = params.substr(0, params.find(';'));
      if (number == "1" || number == "7") return {KeyKind::home, {}};
      if (number == "4" || number == "8") return {KeyKind::end, {}};
      if (number == "3") return {KeyKind::del, {}};
      return {};
    }
    default:
      return {};
  }
}

Key KeyReader::next() {
  const int b = byte(-1);
  if (b == kEnd) return {KeyKind::end_of_input, {}};
  if (b == kResized) return {KeyKind::resize, {}};
  if (b == kContinued) return {KeyKind::continued, {}};
  switch (b) {
    case '\r':
    case '\n':
      return {KeyKind::enter, {}};
    case 0x7F:
    case 0x08:
      return {KeyKind::backspace, {}};
    case kCtrlC:
      return {KeyKind::cancel, {}};
    case 0x15:
      return {KeyKind::clear_line, {}};
    case 0x1A:
      return {KeyKind::suspend, {}};  // Ctrl-Z
    case 0x01:
      return {KeyKind::home, {}};  // Ctrl-A
    case 0x05:
      return {KeyKind::end, {}};  // Ctrl-E
    case 0x02:
      return {KeyKind::left, {}};  // Ctrl-B
    case 0x06:
      return {KeyKind::right, {}};  // Ctrl-F
    case 0x1B:
      return escape_key();
    default:
      break;
  }
  if (b < 0x20) return {};
  std::string bytes(1, static_cast<char>(b));
  std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  while (bytes.size() < length) {
    const int next_byte = byte(kEscapeTimeoutMs);
    if (next_byte == kCtrlC) return {KeyKind::cancel, {}};
    if (next_byte < 0) return {};
    bytes.push_back(static_cast<char>(next_byte));
  }
  std::size_t pos = 0;
  const char32_t cp = utf8::decode(bytes, pos);
  // Only whole, valid, printable characters enter a line.
  if (cp == utf8::kInvalid || pos != bytes.size() || utf8::is_control(cp)) return {};
  return {KeyKind::character, std::move(bytes)};
}

}  // namespace korvani
