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

// The key after an ESC: a CSI ("ESC [") or SS3 ("ESC O") sequence, or Esc alone.
Key read_escape(int fd) {
  const int intro = read_byte(fd, kEscapeTimeoutMs);
  if (intro == kTimedOut || intro == kEnd || intro == 0x1b) return {KeyKind::escape, {}};
  if (intro != '[' && intro != 'O') return {};  // Alt+key: not used
  std::string params;
  int final_byte = kTimedOut;
  for (int i = 0; i < 16; ++i) {
    const int b = read_byte(fd, kEscapeTimeoutMs);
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

}  // namespace

int read_byte(int fd, int timeout_ms) {
  // Waiting for a key, a resize ends the wait too; finishing an escape sequence, it does not.
  const int resize = timeout_ms < 0 ? resize_fd() : -1;
  pollfd p[2] = {{fd, POLLIN, 0}, {resize, POLLIN, 0}};
  for (;;) {
    const int ready = poll(p, resize >= 0 ? 2 : 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return kTimedOut;
    if (ready < 0) return kEnd;
    if ((p[1].revents & POLLIN) == 0) break;
    if (take_resize()) return kResized;
    if (p[0].revents != 0) break;
  }
  unsigned char byte;
  ssize_t n;
  do n = read(fd, &byte, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 ? byte : kEnd;
}

Key read_key(int fd) {
  const int b = read_byte(fd, -1);
  if (b == kEnd) return {KeyKind::end_of_input, {}};
  if (b == kResized) return {KeyKind::resize, {}};
  switch (b) {
    case '\r':
    case '\n':
      return {KeyKind::enter, {}};
    case 0x7F:
    case 0x08:
      return {KeyKind::backspace, {}};
    case 0x03:
      return {KeyKind::cancel, {}};
    case 0x15:
      return {KeyKind::clear_line, {}};
    case 0x01:
      return {KeyKind::home, {}};  // Ctrl-A
    case 0x05:
      return {KeyKind::end, {}};  // Ctrl-E
    case 0x02:
      return {KeyKind::left, {}};  // Ctrl-B
    case 0x06:
      return {KeyKind::right, {}};  // Ctrl-F
    case 0x1B:
      return read_escape(fd);
    default:
      break;
  }
  if (b < 0x20) return {};
  std::string bytes(1, static_cast<char>(b));
  std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  while (bytes.size() < length) {
    const int next = read_byte(fd, kEscapeTimeoutMs);
    if (next < 0) return {};
    bytes.push_back(static_cast<char>(next));
  }
  std::size_t pos = 0;
  const char32_t cp = utf8::decode(bytes, pos);
  // Only whole, valid, printable characters enter a line.
  if (cp == utf8::kInvalid || pos != bytes.size() || utf8::is_control(cp)) return {};
  return {KeyKind::character, std::move(bytes)};
}

}  // namespace korvani
