// Peak resident memory of a year's `korvani report` against a local service whose every
// answer is hostile within the program's bounds: amplifying JSON, huge descriptions shown
// on a terminal, text that is not UTF-8, endless trailers. The figures behind the claim
// that memory stays bounded whatever the service sends.
//
// Usage: korvani-memory-bench [--runs N]      (needs GNU time: scripts/install-deps bench)

#include <fcntl.h>
#include <fmt/format.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "support/fake_service.h"

namespace korvani::bench {
namespace {

using test::Answer;
using test::FakeService;
using test::RecordedRequest;

constexpr std::size_t kAnswerBound = 8u << 20;  // the program's bound on one answer

struct Run {
  int status = -1;
  long max_rss_kib = 0;
  double seconds = 0;
};

// Runs `args` to its end with standard output on a pipe (`terminal` false) or on a new
// terminal of 120 columns, draining what it writes. The peak memory is measured by GNU
// time, a small process that forks the program: whatever this process spawns directly is
// charged with this process's own peak (exec keeps the old memory's high-water mark), and
// the fake service makes that large.
Run run_program(std::vector<std::string> args, const std::vector<std::string>& env, bool terminal) {
  const std::string peak_file = "/tmp/korvani-memory-bench-peak";
  args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", peak_file});
  std::vector<char*> argv;
  std::vector<char*> envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  int reader = -1;
  int writer = -1;
  if (terminal) {
    winsize size{};
    size.ws_col = 120;
    size.ws_row = 40;
    if (openpty(&reader, &writer, nullptr, nullptr, &size) != 0) return {};
  } else {
    int fds[2];
    if (pipe(fds) != 0) return {};
    reader = fds[0];
    writer = fds[1];
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writer, 1);
  // The chunk failure lines, one set a run: the table says what they came to.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (terminal) posix_spawn_file_actions_adddup2(&actions, writer, 0);
  posix_spawn_file_actions_addclose(&actions, reader);
  posix_spawn_file_actions_addclose(&actions, writer);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(writer);
  if (spawned != 0) {
    close(reader);
    return {};
  }
  char buffer[65536];
  while (read(reader, buffer, sizeof buffer) > 0) {
  }
  close(reader);
  int status = 0;
  waitpid(pid, &status, 0);
  Run run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // The last line; a line before it says when the status was not 0.
  std::ifstream peak(peak_file);
  for (std::string line; std::getline(peak, line);) run.max_rss_kib = std::atol(line.c_str());
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

std::string chunk_date(const RecordedRequest& request) {
  const std::string prefix = "/actualshifts/past/";
  return request.path.rfind(prefix, 0) == 0 ? request.path.substr(prefix.size()) : "2000-01-01";
}

// `count` copies of `element`, comma separated, in brackets.
std::string array_of(const std::string& element, std::size_t count) {
  std::string text = "[";
  text.reserve(count * (element.size() + 1) + 2);
  for (std::size_t i = 0; i < count; ++i) (text += i ? "," : "") += element;
  return text + "]";
}

// One record of the chunk's date whose description is `filler` repeated to fill an answer.
Answer one_huge_description(const RecordedRequest& request, char filler) {
  const std::string head =
      R"([{"Date":")" + chunk_date(request) + R"(","ActualShiftHours":2,"ActualShiftText":")";
  const std::string tail = "\"}]";
  return Answer{.body =
                    head + std::string(kAnswerBound - head.size() - tail.size(), filler) + tail};
}

struct Case {
  const char* name;
  bool terminal;  // the table on a terminal, else CSV into a pipe
  std::function<Answer(const RecordedRequest&)> answer;
};

std::vector<Case> cases() {
  const std::string amplifying = array_of("{}", (kAnswerBound - 2) / 3);
  const std::string under_the_cap = array_of("{}", 199'998);  // 199,999 values with the bracket
  const std::string strings = array_of("\"" + std::string(1000, 's') + "\"", kAnswerBound / 1003);
  return {
      {"ordinary: three records a chunk", false,
       [](const RecordedRequest& r) {
         const std::string record =
             R"({"Date":")" + chunk_date(r) + R"(","ActualShiftHours":7.5,"ActivityName":"Desk"})";
         return Answer{.body = "[" + record + "," + record + "," + record + "]"};
       }},
      {"[{},{},...] of 8 MiB in every answer", false,
       [amplifying](const RecordedRequest&) { return Answer{.body = amplifying}; }},
      {"[{},{},...] just under the values cap in every answer", false,
       [under_the_cap](const RecordedRequest&) { return Answer{.body = under_the_cap}; }},
      {"8 MiB of 1 KB strings in every answer", false,
       [strings](const RecordedRequest&) { return Answer{.body = strings}; }},
      {"an 8 MiB description in every answer, on a terminal", true,
       [](const RecordedRequest& r) { return one_huge_description(r, 'd'); }},
      {"an 8 MiB description of bytes that are not UTF-8, on a terminal", true,
       [](const RecordedRequest& r) { return one_huge_description(r, '\xff'); }},
      {"endless trailers after every answer", false,
       [](const RecordedRequest&) { return Answer{.body = "[]", .endless_trailers = true}; }},
  };
}

void measure(int runs) {
  fmt::print("{:<66} {:>12} {:>8} {:>9}\n", "every answer of a 365-day report", "peak MiB",
             "status", "seconds");
  for (const Case& c : cases()) {
    FakeService service;
    service.script("POST", "/login/application",
                   Answer{.body = R"({"SessionToken":"tok-memory-bench-0123456789"})"});
    service.otherwise(c.answer);
    const std::vector<std::string> env = {"KORVANI_BASE_URL=" + service.base_url(),
                                          "SSL_CERT_FILE=" + service.ca_file(),
                                          "KORVANI_EMAIL=bench@korvani.test",
                                          "KORVANI_PASSWORD=bench",
                                          "PATH=/usr/bin:/bin",
                                          "TERM=xterm"};
    std::vector<std::string> args = {KORVANI_BINARY, "report", "--period", "last-365"};
    if (!c.terminal) args.insert(args.end(), {"--format", "csv"});
    long peak = 0;
    Run last;
    for (int i = 0; i < runs; ++i) {
      last = run_program(args, env, c.terminal);
      peak = std::max(peak, last.max_rss_kib);
    }
    fmt::print("{:<66} {:>12.2f} {:>8} {:>9.2f}\n", c.name, static_cast<double>(peak) / 1024,
               last.status, last.seconds);
  }
}

}  // namespace
}  // namespace korvani::bench

int main(int argc, char** argv) {
  using namespace korvani::bench;
  int runs = 3;
  return run_harness(argc, argv, {{"--runs", [&](const auto& v) { runs = at_least_one(v); }}},
                     "[--runs N]", [&] { measure(runs); });
}
