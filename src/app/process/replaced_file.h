#pragma once
// A file written as the shell's ">" would write it, whole or not at all: what is written is
// held in memory, and the file is touched only when committed. A temporary file beside it,
// made only then, takes its place; a file with more than one link, one that would lose its
// owner, or one whose folder takes no new file is written in place instead, once the whole
// contents are ready. Before the commit, and after any failure that left it untouched, the
// file stays exactly as it was (or absent), and no temporary file is left.

#include <cstddef>
#include <cstdio>
#include <expected>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvani {

class ReplacedFile {
 public:
  ReplacedFile() = default;
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Checks that `path` can be written (check_writable in file_place.h: a link in a shared
  // folder that another user made is refused, a file the user may not write too) and makes
  // stream() ready, with nothing made or changed on disk. Fails, saying why in a few words.
  Result<void> open(const std::string& path);

  // Where the new contents are written, in memory; nullptr before open().
  std::FILE* stream() const { return stream_; }
  const std::string& path() const { return path_; }

  struct Failure {
    std::string why;
    bool written_in_part = false;  // written in place, and stopped part way: not as it was
  };

  // Writes the contents to where `path` leads now (locate in file_place.h: links followed by
  // the kernel, and stay). When they equal the file's but for lines that begin with `stamp`
  // (every line counts when it is empty), the file is left as it is, inode and times too; a
  // file that cannot be read for that is written. Otherwise a temporary file beside it, with
  // its mode, owner and group (a new file: 0644 less the umask), is written, synced and
  // renamed over it; a signal that ends the program meanwhile removes it. The file is written
  // in place, as ">" writes it, when a rename would lose its other links or its owner or
  // group, or its folder takes no new file. On failure, why.
  std::expected<void, Failure> commit(std::string_view stamp = {});

 private:
  std::string path_;
  std::FILE* stream_ = nullptr;
  char* contents_ = nullptr;  // the stream's memory, complete once it is closed
  std::size_t size_ = 0;
};

}  // namespace korvani
