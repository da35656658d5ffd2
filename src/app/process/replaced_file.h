#pragma once
// A file replaced whole or not at all: what is written goes to a temporary file beside it,
// which takes the file's place only when committed. Until then, and after any failure, the
// file stays exactly as it was (or absent), and no temporary file is left.

#include <cstdio>
#include <string>
#include <string_view>

#include "util/result.h"

namespace korvani {

class ReplacedFile {
 public:
  ReplacedFile() = default;
  // Removes the temporary file unless it was committed.
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Creates the temporary file for `path`, or for the file a symbolic link there names (as the
  // shell's ">" writes through a link): in its folder (so that the rename is atomic), under a
  // hidden name made from its name, exclusively, with its permission bits when it exists, else
  // 0666 less the umask. Fails, saying why in a few words, when it is a folder or no regular
  // file, or its folder takes no new file. A signal that ends the program removes the
  // temporary file. One open at a time in the program.
  Result<void> open(const std::string& path);

  // Where the new contents are written; nullptr before open().
  std::FILE* stream() const { return stream_; }
  const std::string& path() const { return path_; }

  // Writes out, syncs and renames the temporary file over the file `path` leads to (a link
  // named `path` stays, and names the new contents). When the new contents equal the file's
  // but for lines that begin with `stamp` (every line counts when it is empty), the file is
  // left as it is, inode and times too, and the temporary file removed; a file that cannot be
  // read for that is replaced. On failure, why, and the temporary file is gone.
  Result<void> commit(std::string_view stamp = {});

 private:
  // Removes the temporary file, if any.
  void discard();

  std::string path_;    // as given, for messages
  std::string target_;  // what the rename replaces: `path_`, or where its links lead
  std::string temporary_;
  std::FILE* stream_ = nullptr;
};

}  // namespace korvani
