#pragma once
// The bundled sample service, started as a child process for the length of a benchmark.

#include <sys/types.h>

#include <map>
#include <string>

#include "child_process.h"

namespace korvani::bench {

class SampleServiceProcess {
 public:
  // Starts `binary` and waits until it has written its variables; throws when it does not.
  explicit SampleServiceProcess(const std::string& binary);
  // Stops it with SIGTERM.
  ~SampleServiceProcess();
  SampleServiceProcess(const SampleServiceProcess&) = delete;
  SampleServiceProcess& operator=(const SampleServiceProcess&) = delete;

  // KORVANI_BASE_URL, SSL_CERT_FILE, KORVANI_EMAIL and KORVANI_PASSWORD.
  const std::map<std::string, std::string>& variables() const { return variables_; }
  // The port of KORVANI_BASE_URL.
  int port() const;

 private:
  void stop();

  std::string folder_;
  pid_t pid_ = -1;
  std::map<std::string, std::string> variables_;
};

// A sign-in and the 365-day report (menu 1, period 1, then menu 3 to leave) by `korvani`
// against `service`, or against `base_url` in its place when that is given.
ChildRun report_run(const std::string& korvani, const SampleServiceProcess& service,
                    const std::string& base_url = {});

}  // namespace korvani::bench
