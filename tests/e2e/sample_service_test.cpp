// The sample service and the demo script, run as a user would run them.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "support/matchers.h"
#include "support/no_secrets.h"
#include "support/run_program.h"

namespace korvani {
namespace {

using namespace test;

bool accepts_connections(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

TEST(SampleService, HelpIsOrdinaryOutputAndAWrongOptionIsAUsageError) {
  const auto help = test::run_program({.args = {KORVANI_SAMPLE_SERVICE, "--help"}});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: "));
  EXPECT_THAT(help.out, HasSubstr("--port N"));
  EXPECT_EQ(help.err, "");
  const auto wrong = test::run_program({.args = {KORVANI_SAMPLE_SERVICE, "--prot", "1"}});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_THAT(wrong.err, HasSubstr("--prot"));
}

TEST(SampleService, DemoSignsInReportsAndStopsTheServiceAtTheEnd) {
  const std::string build_dir = std::filesystem::path(KORVANI_BINARY).parent_path().string();
  const auto result =
      test::run_program({.args = {"/bin/bash", KORVANI_SOURCE_DIR "/scripts/demo", build_dir},
                         .env = {{"PATH", "/usr/bin:/bin"}},
                         .input = "1\n2\n2\n3\n",  // Last 30 days, the profile, then leave
                         .cwd = ::testing::TempDir()});
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("Login successful!"));
  EXPECT_THAT(result.out, HasSubstr("Worked Days in Period"));
  EXPECT_THAT(result.out, HasSubstr(" - Days Worked: "));
  EXPECT_THAT(result.out, HasSubstr("\"EmployeeId\": 4711"));
  // The demo account's password and the start of its session token.
  test::expect_no_secrets(result.out + result.err, {"demo-password", "demo-session"});
  // The service is gone: nothing listens at the address the demo announced any more.
  const auto at = result.out.find("Sample service at ");
  ASSERT_NE(at, std::string::npos);
  const auto colon = result.out.find(':', result.out.find("127.0.0.1", at));
  EXPECT_FALSE(accepts_connections(std::stoi(result.out.substr(colon + 1))));
}

TEST(SampleService, OldSignInAndRefusedTokenHeadersAreWorkedAround) {
  const std::string build_dir = std::filesystem::path(KORVANI_BINARY).parent_path().string();
  const auto result = test::run_program({.args = {"/bin/bash", KORVANI_SOURCE_DIR "/scripts/demo",
                                                  build_dir, "--", "--refuse-token-headers"},
                                         .env = {{"PATH", "/usr/bin:/bin"}},
                                         .input = "1\n2\n3\n",
                                         .cwd = ::testing::TempDir()});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("Worked Days in Period"));
  EXPECT_THAT(result.out, Not(HasSubstr("Failed to fetch chunk")));
  test::expect_no_secrets(result.out + result.err, {"demo-password", "demo-session"});
}

}  // namespace
}  // namespace korvani
