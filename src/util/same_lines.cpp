#include "util/same_lines.h"

#include <string>

namespace korvani {
namespace {

// The bytes of a stream without the lines that begin with a prefix: at the start of each line
// it looks ahead as far as the prefix, no further.
class KeptBytes {
 public:
  KeptBytes(std::FILE* in, std::string_view skipped) : in_(in), skipped_(skipped) {}

  // The next byte kept, or EOF at the end (or a read error).
  int next() {
    if (ahead_at_ < ahead_.size()) return take(static_cast<unsigned char>(ahead_[ahead_at_++]));
    if (at_line_start_ && !skipped_.empty()) return next_at_line_start();
    return take(std::getc(in_));
  }

  bool failed() const { return std::ferror(in_) != 0; }

 private:
  int take(int c) {
    at_line_start_ = c == '\n';
    return c;
  }

  // Skips the lines that begin with the prefix, then gives the first byte of the next line.
  int next_at_line_start() {
    for (;;) {
      ahead_.clear();
      ahead_at_ = 0;
      int c = 0;
      while (ahead_.size() < skipped_.size() && (c = std::getc(in_)) != EOF) {
        ahead_ += static_cast<char>(c);
        if (static_cast<char>(c) != skipped_[ahead_.size() - 1]) break;
      }
      if (ahead_ != skipped_) break;
      while ((c = std::getc(in_)) != EOF && c != '\n') {
      }
      if (c == EOF) return EOF;
    }
    if (ahead_.empty()) return EOF;
    ahead_at_ = 1;
    return take(static_cast<unsigned char>(ahead_[0]));
  }

  std::FILE* in_;
  std::string_view skipped_;
  std::string ahead_;  // bytes read to tell a skipped line, not yet given
  std::size_t ahead_at_ = 0;
  bool at_line_start_ = true;
};

}  // namespace

bool same_lines(std::FILE* a, std::FILE* b, std::string_view skipped) {
  KeptBytes left(a, skipped);
  KeptBytes right(b, skipped);
  for (;;) {
    const int c = left.next();
    if (c != right.next()) return false;
    if (c == EOF) return !left.failed() && !right.failed();
  }
}

}  // namespace korvani
