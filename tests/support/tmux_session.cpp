/*
 * Runs a program inside a private tmux server and reads back what its terminal shows. The
 * constructor starts a detached session through run_program; after that, keys, resizes and screen
 * captures each go through tmux(), a short-lived client process that finds the server by socket_.
 * wait_for polls screen() until the text turns up often enough or time runs out.
 */
#include "support/tmux_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "support/run_program.h"

namespace korvani::test {
namespace {

constexpr const char* kTmux = "/usr/bin/tmux";
constexpr auto kPoll = std::chrono::milliseconds(50);

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, const std::string& cwd,
                         int cols)
    : env_(env) {
  // The process id keeps test processes running side by side apart, and the counter keeps the
  // sessions of one process apart, so that no two share a server.
  static std::atomic<int> sessions{0};
  socket_ = ::testing::TempDir() + "korvani_tmux_" + std::to_string(getpid()) + "_" +
            std::to_string(++sessions);
  // The server takes its environment from the command that starts it, and hands it on to
  // the program.
  std::vector<std::string> start = {"new-session", "-d", "-x", std::to_string(cols),
                                    "-y",          "40", "-c", cwd};
  start.insert(start.end(), args.begin(), args.end());
  // -f /dev/null keeps the user's tmux configuration out; tmux() leaves it off, since a server
  // reads its configuration only when it starts.
  ProgramRun run{.args = {kTmux, "-u", "-S", socket_, "-f", "/dev/null"}, .env = env_};
  run.args.insert(run.args.end(), start.begin(), start.end());
  run.timeout = std::chrono::seconds(10);
  const ProgramResult result = run_program(run);
  started_ = result.status == 0;
}

TmuxSession::~TmuxSession() {
  if (started_) tmux({"kill-server"});
  unlink(socket_.c_str());
}

std::string TmuxSession::tmux(std::vector<std::string> command) const {
  ProgramRun run{.args = {kTmux, "-u", "-S", socket_}, .env = env_};
  run.args.insert(run.args.end(), command.begin(), command.end());
  run.timeout = std::chrono::seconds(10);
  return run_program(run).out;
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> command = {"send-keys"};
  command.insert(command.end(), keys.begin(), keys.end());
  tmux(command);
}

void TmuxSession::resize(int cols) { tmux({"resize-window", "-x", std::to_string(cols)}); }

std::string TmuxSession::screen() const { return tmux({"capture-pane", "-p", "-S", "-"}); }

bool TmuxSession::wait_for(std::string_view text, int times,
                           std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The screen is looked at once even with a timeout of zero.
  do {
    const std::string shown = screen();
    int found = 0;
    // Stepping on by one byte counts overlapping matches too: "aa" is found twice in "aaa".
    for (auto at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1)) {
      ++found;
    }
    if (found >= times) return true;
    std::this_thread::sleep_for(kPoll);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace korvani::test
