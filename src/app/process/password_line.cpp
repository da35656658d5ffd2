#include "app/process/password_line.h"

#include <fmt/format.h>

namespace korvani {
namespace {

// CRs before the LF beyond the password's limit: room for a line end written twice over or
// more, never an endless run of them.
constexpr std::size_t kLineEndRoom = 16;

}  // namespace

void PasswordLineReader::take(std::string_view bytes) {
  for (const char c : bytes) {
    if (done()) return;
    started_ = true;
    if (c == '\n') {
      ended_ = true;
    } else if (c == '\r') {
      ++crs_;
    } else if (c == '\0') {
      nul_ = true;
    } else {
      // CRs inside the line are the password's own.
      line_.append(crs_, '\r');
      crs_ = 0;
      line_.push_back(c);
    }
    too_long_ = line_.size() > limit_ || line_.size() + crs_ > limit_ + kLineEndRoom;
  }
}

PasswordLine PasswordLineReader::result() const {
  if (nul_) return std::unexpected(PasswordFault::nul_byte);
  if (too_long_) return std::unexpected(PasswordFault::too_long);
  if (line_.empty()) return std::unexpected(PasswordFault::none_given);
  return line_;
}

PasswordLine read_password_line(std::istream& input, std::size_t limit) {
  std::streambuf& source = *input.rdbuf();
  PasswordLineReader reader(limit);
  // A byte at a time: what follows the line is the input's, not the password's.
  while (!reader.done()) {
    const auto c = source.sbumpc();
    if (c == std::streambuf::traits_type::eof()) break;
    const char byte = std::streambuf::traits_type::to_char_type(c);
    reader.take(std::string_view(&byte, 1));
  }
  return reader.result();
}

std::string password_fault_words(PasswordFault fault, std::string_view where) {
  switch (fault) {
    case PasswordFault::too_long:
      return fmt::format("the password is longer than {} KiB", kMaxPasswordBytes / 1024);
    case PasswordFault::nul_byte:
      return "the password holds a NUL byte";
    case PasswordFault::none_given:
      break;
  }
  return fmt::format("no password {}", where);
}

}  // namespace korvani
