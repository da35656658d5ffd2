#pragma once
// Running a program in tmux: a terminal that rewraps its lines when its width changes, as most
// terminals do, and that shows what a user would see on it.

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvani::test {

class TmuxSession {
 public:
  // Starts `args` (args[0] the executable) with `env` (tmux adds TERM and its own variables)
  // in `cwd`, on a tmux server of its own whose one window has `cols` columns and 40 rows.
  // The window closes when the program ends: to read the screen after that, let a shell run
  // it and stay.
  TmuxSession(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
              const std::string& cwd, int cols = 100);
  ~TmuxSession();  // ends the server and the program in it
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  // Keys as tmux's send-keys names them ("Enter", "Down") or as literal text.
  void send_keys(const std::vector<std::string>& keys);
  // Gives the window `cols` columns, as a user dragging it would.
  void resize(int cols);
  // The screen and the rows scrolled off it, a line of text a row, colours left out.
  std::string screen() const;
  // True once `text` shows `times` times on the screen and in the rows scrolled off it.
  bool wait_for(std::string_view text, int times = 1,
                std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

 private:
  // Runs one tmux command on this session's server; its standard output.
  std::string tmux(std::vector<std::string> command) const;

  std::string socket_;
  std::map<std::string, std::string> env_;
  bool started_ = false;
};

}  // namespace korvani::test
