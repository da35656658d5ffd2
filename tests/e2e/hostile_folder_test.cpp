// A hostile folder or start, end to end: a .env that tries to steer the TLS library, the
// proxy, the trust store or the service address, or that cannot be read without hanging;
// standard streams closed at start; a trust store that is not a file; a sign-in answer
// that repeats the secrets. The password and the token stay where they belong.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/end_to_end.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/silent_server.h"
#include "util/calendar.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

// An OpenSSL configuration that allows only ciphers the service does not offer: read by the
// TLS library, it makes every handshake with the service fail.
constexpr const char* kBrokenOpensslConf =
    "openssl_conf = korvani_test\n"
    "[korvani_test]\n"
    "ssl_conf = ssl_section\n"
    "[ssl_section]\n"
    "system_default = no_shared_cipher\n"
    "[no_shared_cipher]\n"
    "CipherString = eNULL\n"
    "Ciphersuites = TLS_AES_128_CCM_8_SHA256\n";

void script_year(FakeService& service) {
  accept_sign_in(service);
  service.otherwise(one_record_per_chunk(R"("ActualShiftHours":2,"ActualShiftText":"Desk")"));
}

ProgramResult run(ProgramRun run) {
  run.timeout = std::chrono::seconds(30);
  return run_korvani(std::move(run));
}

const std::vector<std::string> kCsvYear = {KORVANI_BINARY, "report",   "--period",
                                           "last-365",     "--format", "csv"};

TEST(HostileEnvFile, OnlyTheCredentialsAreReadAndNothingSteersTheConnection) {
  FakeService service;
  script_year(service);
  SilentServer proxy;
  const std::string folder = fresh_folder("steer");
  std::ofstream(folder + "broken.cnf") << kBrokenOpensslConf;
  const std::string proxy_url = "http://127.0.0.1:" + std::to_string(proxy.port());
  std::ofstream(folder + ".env") << "KORVANI_EMAIL=" << kEmail << "\n"
                                 << "KORVANI_PASSWORD=" << kPassword << "\n"
                                 << "OPENSSL_CONF=" << folder << "broken.cnf\n"
                                 << "SSLKEYLOGFILE=" << folder << "keys.log\n"
                                 << "https_proxy=" << proxy_url << "\n"
                                 << "HTTPS_PROXY=" << proxy_url << "\n"
                                 << "ALL_PROXY=" << proxy_url << "\n"
                                 << "KORVANI_BASE_URL=https://127.0.0.1:1\n"
                                 << "SSL_CERT_FILE=/nonexistent/ca.pem\n";
  const ProgramResult result =
      run({.args = kCsvYear, .env = service_env(service, false), .cwd = folder});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr(",2.00,Desk\n"));
  EXPECT_THAT(result.err,
              HasSubstr(ignored_in_env("OPENSSL_CONF, SSLKEYLOGFILE, https_proxy, HTTPS_PROXY, "
                                       "ALL_PROXY, KORVANI_BASE_URL, SSL_CERT_FILE") +
                        "\n"));
  EXPECT_THAT(result.err, Not(HasSubstr("broken.cnf")));  // names, never values
  EXPECT_FALSE(std::filesystem::exists(folder + "keys.log"));
  EXPECT_FALSE(proxy.contacted());
  ASSERT_FALSE(service.requests().empty());
  EXPECT_THAT(service.requests().front().body, HasSubstr(kEmail));
}

TEST(HostileEnvFile, TheBrokenConfigurationWouldBreakTlsFromTheRealEnvironment) {
  // The control for the case above: the user's own environment is still obeyed, and this
  // configuration does stop the sign-in there.
  FakeService service;
  script_year(service);
  const std::string folder = fresh_folder("control");
  std::ofstream(folder + "broken.cnf") << kBrokenOpensslConf;
  auto env = service_env(service);
  env["OPENSSL_CONF"] = folder + "broken.cnf";
  const ProgramResult result = run({.args = kCsvYear, .env = env, .cwd = folder});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(service.requests().empty());
}

TEST(HostileEnvFile, AFifoOrADeviceIsSkippedWithoutWaiting) {
  FakeService service;
  script_year(service);
  const auto env = service_env(service);
  for (const std::string kind : {"fifo", "zero"}) {
    SCOPED_TRACE(kind);
    const std::string folder = fresh_folder(kind);
    if (kind == "fifo") {
      ASSERT_EQ(mkfifo((folder + ".env").c_str(), 0600), 0);  // no writer: a read would hang
    } else {
      std::filesystem::create_symlink("/dev/zero", folder + ".env");  // a read would not end
    }
    const ProgramResult result = run({.args = kCsvYear, .env = env, .cwd = folder});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, kSkippedEnv + std::string(kNotARegularFile) + "\n");
    EXPECT_THAT(result.out, HasSubstr(",2.00,Desk\n"));
  }
}

TEST(Proxies, APlainHttpServiceIsNeverReachedThroughAProxy) {
  SilentServer proxy;
  SilentServer service;  // plain http on loopback: takes the connection, never answers
  const std::string proxy_url = "http://127.0.0.1:" + std::to_string(proxy.port());
  const ProgramResult result =
      run({.env = {{"KORVANI_BASE_URL", "http://127.0.0.1:" + std::to_string(service.port())},
                   {"KORVANI_EMAIL", kEmail},
                   {"KORVANI_PASSWORD", kPassword},
                   {"http_proxy", proxy_url},
                   {"ALL_PROXY", proxy_url},
                   {"KORVANI_TEST_TIMEOUT_SCALE", "0.02"},
                   {"PATH", "/usr/bin:/bin"}},
           .cwd = fresh_folder("proxy")});
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(proxy.contacted());
  EXPECT_TRUE(service.contacted());
}

TEST(ClosedStreams, NoConnectionTakesTheirPlace) {
  FakeService service;
  script_year(service);
  // The first chunk (today's) answers text that is not JSON: its failure line goes to
  // standard error, which must not be the connection carrying the next calls.
  service.on("GET",
             "/actualshifts/past/" +
                 date_text(std::chrono::year_month_day{
                     std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())}),
             [](const RecordedRequest&) { return Answer{.body = "not json"}; });
  auto env = service_env(service);
  env["TZ"] = "UTC";
  const std::string folder = fresh_folder("closed");
  const ProgramResult report =
      run({.args = kCsvYear, .env = env, .close_stdin = true, .no_stderr = true, .cwd = folder});
  EXPECT_EQ(report.status, 4);  // the first chunk failed
  EXPECT_THAT(report.out, StartsWith("date,hours,details\n"));
  EXPECT_EQ(std::count(report.out.begin(), report.out.end(), '\n'), 7);  // six chunks answered
  for (const RecordedRequest& request : service.requests()) EXPECT_EQ(request.connection, 1);

  // The menu with nothing to read: the menu ends at once, as at the end of input.
  service.clear_requests();
  const ProgramResult menu = run({.env = env, .close_stdin = true, .cwd = folder});
  EXPECT_EQ(menu.status, 0);
  EXPECT_THAT(menu.out, HasSubstr(kLoginSuccessful + std::string("\n")));

  // No standard output for the report: nothing is sent, and the failure says so.
  service.clear_requests();
  const ProgramResult nowhere =
      run({.args = kCsvYear, .env = env, .no_stdout = true, .cwd = folder});
  EXPECT_EQ(nowhere.status, 5);
  EXPECT_EQ(nowhere.err, cannot_write("the report") + "Bad file descriptor\n");
  EXPECT_TRUE(service.requests().empty());
}

TEST(TrustStore, SslCertFileMustNameARegularFile) {
  const std::string folder = fresh_folder("trust");
  ASSERT_EQ(mkfifo((folder + "fifo.pem").c_str(), 0600), 0);
  std::filesystem::create_directory(folder + "certs");
  struct Case {
    std::string file;
    std::string problem;
  };
  const Case cases[] = {
      {.file = folder + "fifo.pem", .problem = kNotARegularFile},
      {.file = folder + "certs", .problem = kNotARegularFile},
      {.file = folder + "missing.pem", .problem = "No such file or directory"},
  };
  SilentServer service;
  for (const Case& c : cases) {
    for (const bool report : {false, true}) {
      SCOPED_TRACE(c.file + (report ? " (report)" : " (menu)"));
      const ProgramResult result =
          run({.args = report ? kCsvYear : std::vector<std::string>{KORVANI_BINARY},
               .env = {{"KORVANI_BASE_URL", "https://127.0.0.1:" + std::to_string(service.port())},
                       {"SSL_CERT_FILE", c.file},
                       {"KORVANI_EMAIL", kEmail},
                       {"KORVANI_PASSWORD", kPassword}},
               .cwd = folder});
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(report ? result.err : result.out,
                "korvani: SSL_CERT_FILE: cannot use " + c.file + ": " + c.problem + "\n");
      EXPECT_THAT(result.out + result.err, Not(HasSubstr("Welcome")));
    }
  }
  EXPECT_FALSE(service.contacted());
}

TEST(HostileProfile, TheTokenAndThePasswordNeverShowWhereverTheAnswerRepeatsThem) {
  FakeService service;
  const std::string token(kToken);
  answer_sign_in(
      service, Answer{.body = R"({"SessionToken":")" + token + R"(","SecurityToken":")" + token +
                              R"(","sessionToken":"Bearer )" + token + R"(","Session":{"Token":")" +
                              token + R"(","Ids":[")" + token + R"("]},"Echo":")" + kPassword +
                              R"(","FirstName":"Ann"})"});
  const ProgramResult result =
      run({.env = service_env(service), .input = "2\n3\n", .cwd = fresh_folder("profile")});
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.out, HasSubstr(R"("SecurityToken": "[hidden]")"));
  EXPECT_THAT(result.out, HasSubstr(R"("sessionToken": "[hidden]")"));
  EXPECT_THAT(result.out, HasSubstr(R"("Token": "[hidden]")"));  // nested, under "Session"
  EXPECT_THAT(result.out, HasSubstr(R"("Echo": "[hidden]")"));
  EXPECT_THAT(result.out, HasSubstr(R"("FirstName": "Ann")"));
  EXPECT_THAT(result.out, Not(HasSubstr("\"SessionToken\"")));
}

TEST(Process, LeavesNoCoreFile) {
  FakeService service;
  script_year(service);
  auto env = service_env(service);
  env.erase("KORVANI_PASSWORD");
  env["TERM"] = "xterm";
  PtySession session({KORVANI_BINARY}, env);
  ASSERT_TRUE(session.wait_for(kPasswordPrompt));
  std::ifstream limits("/proc/" + std::to_string(session.pid()) + "/limits");
  std::string line;
  bool found = false;
  while (std::getline(limits, line)) {
    if (line.rfind("Max core file size", 0) != 0) continue;
    found = true;
    EXPECT_THAT(line, ::testing::MatchesRegex("Max core file size +0 +0 +bytes *"));
  }
  EXPECT_TRUE(found);
  session.signal(SIGQUIT);
  EXPECT_EQ(session.wait_exit(), 128 + SIGQUIT);
}

}  // namespace
}  // namespace korvani
