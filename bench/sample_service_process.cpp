/*
 * Runs the sample service as a child that reports its settings through a file in a fresh temporary
 * folder. The constructor starts it, polls for that file and reads the variables, which port() and
 * report_run() then draw on; stop() ends the child and removes the folder.
 */
#include "sample_service_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace korvani::bench {
namespace {

// Splits at the first '=', so "A=b=c" gives A the value "b=c". Lines without one are skipped, and
// an unreadable file gives an empty map.
std::map<std::string, std::string> read_variables(const std::string& path) {
  std::map<std::string, std::string> variables;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) variables[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return variables;
}

// Its output goes nowhere, so that it never holds our standard output open, and it ends
// with us should we die first.
pid_t spawn(const std::string& binary, const std::string& env_file) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  execl(binary.c_str(), binary.c_str(), "--env-file", env_file.c_str(), nullptr);
  // Reached only if execl fails; _exit skips the exit handlers and buffers copied from the parent.
  _exit(127);
}

// Reaps the child if it has ended, so a false answer means its pid must not be used again.
bool running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

}  // namespace

SampleServiceProcess::SampleServiceProcess(const std::string& binary) {
  char folder[] = "/tmp/korvani-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = folder;
  const std::string env_file = folder_ + "/env";
  pid_ = spawn(binary, env_file);
  if (pid_ < 0) throw std::runtime_error("cannot start " + binary);
  // Up to 200 waits of 25 ms, about 5 seconds.
  for (int tries = 0; tries < 200 && !std::filesystem::exists(env_file); ++tries) {
    if (!running(pid_)) {
      pid_ = -1;  // already reaped
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  variables_ = read_variables(env_file);
  if (!variables_.count("KORVANI_BASE_URL")) {
    // The destructor does not run when a constructor throws, so the cleanup happens here.
    stop();
    throw std::runtime_error("the sample service did not start");
  }
}

SampleServiceProcess::~SampleServiceProcess() { stop(); }

void SampleServiceProcess::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The error_code form does not throw on a failed removal, which matters in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

int SampleServiceProcess::port() const {
  const std::string& url = variables_.at("KORVANI_BASE_URL");
  return std::atoi(url.substr(url.rfind(':') + 1).c_str());
}

ChildRun report_run(const std::string& korvani, const SampleServiceProcess& service,
                    const std::string& base_url) {
  ChildRun run{{korvani}, {"PATH=/usr/bin:/bin"}, "1\n1\n3\n", "Total Hours"};
  for (const auto& [key, value] : service.variables()) {
    const bool redirected = key == "KORVANI_BASE_URL" && !base_url.empty();
    run.env.push_back(key + "=" + (redirected ? base_url : value));
  }
  return run;
}

}  // namespace korvani::bench
