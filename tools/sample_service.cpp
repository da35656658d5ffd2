// A sample Korvani service on 127.0.0.1 with one demo account and shifts for whatever dates
// it is asked about (planned ones after today), for trying the program without an account.
// Prints the variables that point the program at it, then serves until interrupted.

#include <fmt/format.h>
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "sample_account.h"
#include "support/fake_service.h"

namespace {

struct Options {
  int port = 0;
  korvani::sample::DemoOptions demo;
  std::string env_file;  // where to write the variables; "" = standard output
};

// The options into `options`; else the argument that is wrong.
std::optional<std::string> parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--refuse-token-headers") {
      options.demo.refuse_token_headers = true;
    } else if (arg == "--old-sign-in") {
      options.demo.old_sign_in = true;
    } else if (arg == "--port" && i + 1 < argc) {
      options.port = std::atoi(argv[++i]);
    } else if (arg == "--env-file" && i + 1 < argc) {
      options.env_file = argv[++i];
    } else {
      return arg;
    }
  }
  return std::nullopt;
}

void announce(const korvani::test::FakeService& service, const Options& options) {
  const std::string text =
      fmt::format("KORVANI_BASE_URL={}\nSSL_CERT_FILE={}\nKORVANI_EMAIL={}\nKORVANI_PASSWORD={}\n",
                  service.base_url(), service.ca_file(), korvani::sample::kDemoEmail,
                  korvani::sample::kDemoPassword);
  if (options.env_file.empty()) {
    fmt::print("{}", text);
    std::fflush(stdout);
    return;
  }
  const std::string partial = options.env_file + ".part";
  std::ofstream(partial) << text;
  std::rename(partial.c_str(), options.env_file.c_str());  // readers never see half a file
}

}  // namespace

constexpr const char* kUsage =
    R"(Usage: {} [--port N] [--refuse-token-headers] [--old-sign-in] [--env-file PATH]

A sample Korvani service on 127.0.0.1 for trying korvani without an account: one demo
account, and for whatever dates it is asked about, the same made-up history on every run:
weekday shifts of varied lengths in both date forms, some absences, planned shifts never
worked, the odd Saturday; after today, a schedule of planned shifts and every other Friday
off. It prints the variables that point korvani at it (or writes them to PATH), then serves
until interrupted.

  --port N                 listen on port N (default: any free port)
  --refuse-token-headers   answer 401 to the token headers, so that korvani retries with
                           the token in the query
  --old-sign-in            answer 404 at the first sign-in address, as older deployments do
  --env-file PATH          write the variables to PATH instead of standard output
  -h, --help               this help
)";

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      fmt::print(kUsage, argv[0]);
      return 0;
    }
  }
  if (const auto wrong = parse_options(argc, argv, options)) {
    fmt::print(stderr, "{}: unknown option or missing value: {}\nTry '{} --help'.\n", argv[0],
               *wrong, argv[0]);
    return 2;
  }
  // Blocked before the service's threads start, so only sigwait() below sees them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  korvani::test::FakeService service({.port = options.port});
  korvani::sample::serve_demo_account(service, options.demo);
  announce(service, options);
  int signal_number = 0;
  sigwait(&stop, &signal_number);
  return 0;
}
