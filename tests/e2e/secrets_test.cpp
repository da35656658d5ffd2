// The password and the session token never show, end to end: whichever member carried the
// token, through 401 retries that put it in a query, failed chunks, failed sign-ins whose
// answers echo the secrets, and passwords typed in a terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/process/environment.h"
#include "client/percent_encoding.h"
#include "support/end_to_end.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/no_secrets.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

ProgramResult run(const FakeService& service, std::string input, bool short_timeouts = false) {
  auto env = service_env(service);
  if (short_timeouts) env["KORVANI_TEST_TIMEOUT_SCALE"] = "0.05";  // sign-in: 0.75 s
  return run_korvani({.env = std::move(env), .input = std::move(input)});
}

// The chunks of a year's report, told apart by the order their dates first came: the
// first is refused and its retry answers, the second is refused and its retry dropped,
// the third cut short, the fourth dropped; the rest answer. The period call is refused.
Answer chunk_answer(const RecordedRequest& request, std::vector<std::string>& dates) {
  const auto chunk = chunk_date(request);
  if (!chunk) return Answer{.status = 401};
  const std::string& date = *chunk;
  auto at = std::find(dates.begin(), dates.end(), date);
  if (at == dates.end()) at = dates.insert(at, date);
  const auto index = at - dates.begin();
  const bool retry = !request.query.empty();
  const Answer records{.body = one_record_on(date, R"("ActualShiftHours":2)")};
  switch (index) {
    case 0:
      return retry ? records : Answer{.status = 401};
    case 1:
      return retry ? Answer{.drop = true} : Answer{.status = 401};
    case 2:
      return Answer{.body = "[]", .truncated = true};
    case 3:
      return Answer{.drop = true};
    default:
      return records;
  }
}

TEST(Secrets, NeverShowWhicheverMemberCarriedTheTokenThroughRetriesAndFailedChunks) {
  for (const char* member : {"SessionToken", "securitytoken", "Token"}) {
    SCOPED_TRACE(member);
    FakeService service;
    answer_sign_in(service, Answer{.body = std::string(R"({")") + member + R"(":")" + kToken +
                                           R"(","FirstName":"Ann","EmployeeId":7})"});
    auto dates = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    service.otherwise([dates, mutex](const RecordedRequest& request) {
      std::lock_guard lock(*mutex);
      return chunk_answer(request, *dates);
    });
    const ProgramResult result = run(service, "1\n1\n2\n3\n");  // a year, the profile, exit
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, HasSubstr("\"FirstName\": \"Ann\""));
    EXPECT_THAT(result.out, HasSubstr(days_worked(4) + "\n"));
    std::size_t failures = 0;
    for (auto at = result.out.find(kFailedChunk); at != std::string::npos;
         at = result.out.find(kFailedChunk, at + 1)) {
      ++failures;
    }
    EXPECT_EQ(failures, 3u) << result.out;
    // The retries did carry the token, so the output had it within reach. (A request
    // dropped on a kept-alive connection may be sent once more by libcurl itself.)
    std::size_t retries = 0;
    for (const RecordedRequest& request : service.requests()) {
      if (request.query == "securitytoken=" + percent_encode(kToken)) ++retries;
    }
    EXPECT_GE(retries, 2u) << ::testing::PrintToString(service.targets());
  }
}

TEST(Secrets, NeverShowInTheDebugLineWhenTheAnswersEchoThem) {
  const std::string echo = std::string(kPassword) + " " + kToken;
  struct Case {
    Answer answer;  // every sign-in address answers this
    const char* debug;
    const char* path = "/login/";  // of the attempt that ended the sign-in
  };
  const Case cases[] = {
      {.answer = {.status = 500, .body = echo}, .debug = "Status: 500"},
      {.answer = {.body = "[\"" + echo + "\"]"},
       .debug = "Error: answer is a JSON array, not an object"},
      // No answer in time: the other addresses are not tried.
      {.answer = {.body = echo, .delay = std::chrono::seconds(2)},
       .debug = "Error: ",
       .path = "/login/application"},
      {.answer = {.body = echo, .truncated = true}, .debug = "Error: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debug);
    FakeService service;
    service.otherwise(always(c.answer));
    const ProgramResult result = run(service, "", c.answer.delay.count() > 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out,
                HasSubstr("Debug: URL: " + service.base_url() + c.path + ", " + c.debug));
  }
}

TEST(Secrets, NeverShowAsMemberNamesOrInsideTheServicesTexts) {
  const std::string token = kToken;
  const std::string password = kPassword;
  FakeService service;
  answer_sign_in(
      service, Answer{.body = R"({"SessionToken":")" + token + R"(","FirstName":"Ann",")" + token +
                              R"(":{"Kept":1},")" + password + R"(":"x","Note":"a )" + token +
                              R"( b","Echo":")" + password + R"("})"});
  // Three days of the last week, from every call.
  const auto day = [](int back) { return date_text(local_now() - std::chrono::days(back)); };
  const std::string shifts = R"([{"Date":")" + day(1) + R"(","Hours":1,"ActualShiftText":"a )" +
                             token + R"("},{"Date":")" + day(2) +
                             R"(","Hours":1,"ActivityName":")" + password + R"("},{"Date":")" +
                             day(3) + R"(","Hours":1,"ActualShiftText":{")" + token + R"(":1,")" +
                             password + R"(":2}}])";
  service.otherwise(always(Answer{.body = shifts}));
  // A year's report, the profile, exit; run_korvani finds any secret that shows.
  const ProgramResult menu = run(service, "1\n1\n2\n3\n");
  EXPECT_EQ(menu.status, 0);
  EXPECT_THAT(menu.out, HasSubstr(days_worked(3) + "\n"));
  EXPECT_THAT(menu.out, HasSubstr("\"FirstName\": \"Ann\""));
  // Both members stay, with their values: the password's was renamed at sign-in, the token's
  // when shown.
  EXPECT_THAT(menu.out, ::testing::ContainsRegex(R"("\[hidden\] 2": \{\s*"Kept": 1\s*\})"));
  EXPECT_THAT(menu.out, HasSubstr("\"[hidden]\": \"x\""));
  EXPECT_THAT(menu.out, HasSubstr(R"({"[hidden]":1,"[hidden] 2":2})"));
  for (const char* format : {"table", "csv", "json"}) {
    SCOPED_TRACE(format);
    const ProgramResult report =
        run_korvani({.args = {KORVANI_BINARY, "report", "--period", "last-365", "--format", format},
                     .env = service_env(service)});
    EXPECT_EQ(report.status, 0);
    EXPECT_THAT(report.out, HasSubstr("[hidden]"));
  }
}

TEST(Secrets, APasswordTypedInATerminalNeverShows) {
  FakeService service;
  answer_sign_in(service,
                 Answer{.body = std::string(R"({"Token":")") + kToken + R"(","FirstName":"Ann"})"});
  auto env = service_env(service);
  env.erase("KORVANI_PASSWORD");
  env["TERM"] = "xterm";
  PtySession session({KORVANI_BINARY}, env);
  ASSERT_TRUE(session.wait_for(kPasswordPrompt));
  session.send(std::string(kPassword) + "\r");
  ASSERT_TRUE(session.wait_for(kMainQuestion));
  session.send("\x1b[B\r");  // "Show profile info"
  ASSERT_TRUE(session.wait_for("FirstName"));
  ASSERT_TRUE(session.wait_for(kMainQuestion));
  session.send("\x1b[B\x1b[B\r");  // "Logout and Exit"
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_THAT(service.requests().at(0).body, HasSubstr(kPassword));
  expect_no_secrets(session.output(), {kPassword, kToken});
}

}  // namespace
}  // namespace korvani
