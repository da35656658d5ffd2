#pragma once
// What the end-to-end tests share: the account they sign in with, the environment that
// points the real program at a fake service, and running it with the checks every run must
// pass.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/fake_service.h"
#include "support/no_secrets.h"
#include "support/run_program.h"
#include "support/scratch_folder.h"
#include "support/service_fixtures.h"

namespace korvani::test {

inline constexpr const char* kEmail = "ann@example.test";
// Both change when percent-encoded, so a secret that reached a query would be caught in
// either form.
inline constexpr const char* kPassword = "pw+/=Secret-42";
inline constexpr const char* kToken = "tok+/=0123456789abcdefghijklmnopqrstuv";

// A sign-in answer holding kToken, with further `members` (",\"Name\":1" and so on).
inline std::string token_answer(const std::string& members = "") {
  return std::string(R"({"SessionToken":")") + kToken + "\"" + members + "}";
}

// The first sign-in address accepts the credentials: token_answer(members).
inline void accept_sign_in(FakeService& service, const std::string& members = "") {
  answer_sign_in(service, Answer{.body = token_answer(members)});
}

// KORVANI_BASE_URL and SSL_CERT_FILE for `service`, PATH, and unless told otherwise the
// credentials.
inline std::map<std::string, std::string> service_env(const FakeService& service,
                                                      bool with_credentials = true) {
  std::map<std::string, std::string> env = {{"KORVANI_BASE_URL", service.base_url()},
                                            {"SSL_CERT_FILE", service.ca_file()},
                                            {"LANG", "C.UTF-8"},
                                            {"PATH", "/usr/bin:/bin"}};
  if (with_credentials) {
    env["KORVANI_EMAIL"] = kEmail;
    env["KORVANI_PASSWORD"] = kPassword;
  }
  return env;
}

// Runs `run` (the program alone when it names no arguments; in an empty folder when it names
// none) and checks what must hold for every run: it ended in time, and neither kPassword
// nor kToken shows in its output, as they are or percent-encoded.
inline ProgramResult run_korvani(ProgramRun run) {
  if (run.args.empty()) run.args = {KORVANI_BINARY};
  static int runs = 0;
  if (run.cwd.empty()) run.cwd = fresh_folder("run" + std::to_string(++runs));
  ProgramResult result = run_program(run);
  EXPECT_FALSE(result.timed_out);
  expect_no_secrets(result.out + result.err, {kPassword, kToken});
  return result;
}

}  // namespace korvani::test
