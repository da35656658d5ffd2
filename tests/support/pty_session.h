#pragma once
// Running a program in a real pseudo-terminal and talking to it like a user.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvani::test {

class PtySession {
 public:
  // Starts `args` (args[0] the executable) with exactly `env`, on a new terminal of
  // `cols` columns and `rows` rows whose both ends are this process's to read and write.
  PtySession(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
             unsigned short cols = 100, unsigned short rows = 40);
  ~PtySession();  // kills the program if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void send(std::string_view keys);
  // True once `text` has appeared in the output after the last match (or start).
  bool wait_for(std::string_view text,
                std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Everything the program wrote so far.
  const std::string& output() const { return output_; }
  // The exit status (128 + signal when killed), or -1 when it did not end in time.
  int wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void signal(int sig);
  // Gives the terminal `cols` columns, as a user dragging its window would.
  void resize(unsigned short cols);
  int master_fd() const { return master_; }
  pid_t pid() const { return pid_; }

 private:
  bool read_some(std::chrono::milliseconds timeout);

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  size_t matched_ = 0;
  int status_ = -1;
  unsigned short rows_ = 40;
};

}  // namespace korvani::test
