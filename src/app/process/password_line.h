#pragma once
// The password as the sources that give it without a prompt give it (standard input with
// --password-stdin, the password command's output): one rule for both.

#include <cstddef>
#include <expected>
#include <istream>
#include <string>
#include <string_view>

namespace korvani {

// The longest password taken from standard input or from a password command's output.
inline constexpr std::size_t kMaxPasswordBytes = 64 * 1024;

// Why a source gave no password.
enum class PasswordFault {
  none_given,  // nothing, or an empty first line
  too_long,    // more than the limit
  nul_byte,    // a NUL in the first line
};

using PasswordLine = std::expected<std::string, PasswordFault>;

// The first line of a source, taken in pieces as they come. The password is that line without
// its LF and the CRs before it (`pw\r\r\n` gives `pw`), of at most `limit` bytes, with no NUL.
// No more than `limit` + 17 bytes of the line are looked at, however long it is.
class PasswordLineReader {
 public:
  explicit PasswordLineReader(std::size_t limit = kMaxPasswordBytes) : limit_(limit) {}

  // Takes `bytes`, what the source gives next; those after the line is done are not looked at.
  void take(std::string_view bytes);
  // Whether the password is decided before the source ends: the line's LF came, or the line
  // is refused already.
  bool done() const { return ended_ || too_long_ || nul_; }
  // Whether any byte has been taken.
  bool started() const { return started_; }
  // The password, or why there is none, as things stand: once done(), or at the source's end.
  PasswordLine result() const;

 private:
  std::size_t limit_;
  std::string line_;     // without the CRs last taken
  std::size_t crs_ = 0;  // the CRs last taken: the line's end when nothing but its LF follows
  bool started_ = false;
  bool ended_ = false;
  bool too_long_ = false;
  bool nul_ = false;
};

// The password on the first line of `input`, by PasswordLineReader's rule. Reads no further
// than that line's LF, or the byte that showed it is refused.
PasswordLine read_password_line(std::istream& input, std::size_t limit = kMaxPasswordBytes);

// Why a source gave no password, in the words both sources use: "no password {where}", "the
// password is longer than 64 KiB", "the password holds a NUL byte".
std::string password_fault_words(PasswordFault fault, std::string_view where);

}  // namespace korvani
