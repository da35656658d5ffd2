// The password line of --password-stdin and of the password command's output, over arbitrary
// bytes: the stream reader and the pieces a pipe gives agree, and a password taken holds none
// of what the rule removes or refuses.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "app/process/password_line.h"
#include "fuzz_checks.h"

using namespace korvani;

namespace {

// Both readers at `limit`; the password they agree on, or why there is none.
PasswordLine read_both_ways(std::string_view text, std::size_t limit) {
  std::istringstream in{std::string(text)};
  const PasswordLine streamed = read_password_line(in, limit);
  in.clear();
  fuzz::require(in.tellg() <= static_cast<std::streamoff>(limit + 17),
                "no more than the limit and a line end are read");
  // Pieces of 1, 2, 3, ... bytes, as reads from a pipe might come.
  PasswordLineReader pieces(limit);
  for (std::size_t at = 0, size = 1; at < text.size(); at += size, ++size) {
    pieces.take(text.substr(at, size));
  }
  fuzz::require(pieces.result() == streamed, "a stream and a pipe give the same password");
  return streamed;
}

void check(std::string_view text, std::size_t limit) {
  const PasswordLine password = read_both_ways(text, limit);
  const std::string_view line = text.substr(0, text.find('\n'));
  if (!password) {
    if (password.error() == PasswordFault::nul_byte) {
      fuzz::require(line.find('\0') != std::string_view::npos, "a NUL refused is in the line");
    }
    if (password.error() == PasswordFault::too_long) {
      fuzz::require(line.size() > limit, "a line refused as too long is past the limit");
    }
    return;
  }
  fuzz::require(!password->empty() && password->size() <= limit, "a password within the limit");
  fuzz::require(password->find_first_of(std::string_view("\n\0", 2)) == std::string::npos,
                "no LF or NUL in a password");
  fuzz::require(password->back() != '\r', "no CR at a password's end");
  fuzz::require(line.starts_with(*password), "the password begins the first line");
  fuzz::require(line.substr(password->size()).find_first_not_of('\r') == std::string_view::npos,
                "only CRs follow the password on its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text, 8);  // small, so that the limit's edge is reached
  check(text, kMaxPasswordBytes);
  return 0;
}
