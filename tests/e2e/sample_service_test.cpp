// The sample service and the demo script, run as a user would run them.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "client/korvani_client.h"
#include "client/service_date.h"
#include "sample_account.h"
#include "support/end_to_end.h"
#include "support/fake_service.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/no_secrets.h"
#include "support/recording_reporter.h"
#include "support/run_program.h"
#include "support/service_fixtures.h"
#include "util/calendar.h"
#include "util/json.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;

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
  EXPECT_THAT(result.out, HasSubstr(kLoginSuccessful));
  EXPECT_THAT(result.out, HasSubstr(kWorkedDaysTitle));
  EXPECT_THAT(result.out, HasSubstr(kDaysWorked));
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
  EXPECT_THAT(result.out, HasSubstr(kWorkedDaysTitle));
  EXPECT_THAT(result.out, Not(HasSubstr(kFailedToFetch)));
  test::expect_no_secrets(result.out + result.err, {"demo-password", "demo-session"});
}

using namespace std::chrono;

year_month_day local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
         day(static_cast<unsigned>(local.tm_mday));
}

// The day a record is filed under, read as the report reads it.
std::optional<year_month_day> record_day(const Json& record) {
  for (const char* key : {"Date", "StartTime", "CheckInTime"}) {
    if (const Json* member = filled_member(record, key)) {
      const auto date = parse_korvani_date(*member);
      return date ? std::optional(date->date()) : std::nullopt;
    }
  }
  return std::nullopt;
}

// What the demo account's records dated from `first` to `last` are made of.
struct Schedule {
  int planned_ahead = 0;    // starts and ends after now, a start before its end
  int department_only = 0;  // planned, described by a department and no activity
  int absent = 0;
  int other = 0;  // anything else dated within the days
};

Schedule schedule_between(year_month_day first, year_month_day last) {
  FakeService service;
  sample::serve_demo_account(service, {});
  RecordingReporter reporter;
  HttpsClient https(service, reporter);
  EXPECT_TRUE(https.client.login(sample::kDemoEmail, sample::kDemoPassword));
  const auto retrieval =
      https.client.get_employee_actual_shifts(make_local(first), make_local(last, 23h));
  EXPECT_TRUE(retrieval && retrieval->failed.empty());
  Schedule schedule;
  const auto now = system_clock::now();
  for (const Json& record : retrieval ? retrieval->records : std::vector<Json>{}) {
    const auto day = record_day(record);
    if (!day || *day < first || *day > last) continue;
    const Json* start = filled_member(record, "StartTime");
    const Json* end = filled_member(record, "EndTime");
    const auto start_date = start ? parse_korvani_date(*start) : std::nullopt;
    const auto end_date = end ? parse_korvani_date(*end) : std::nullopt;
    if (filled_member(record, "IsAbsent") != nullptr) {
      ++schedule.absent;
    } else if (start_date && end_date && service_instant(*start_date) > now &&
               service_instant(*end_date) > service_instant(*start_date)) {
      ++schedule.planned_ahead;
      if (!filled_member(record, "ActivityName") && filled_member(record, "DepartmentName")) {
        ++schedule.department_only;
      }
    } else {
      ++schedule.other;
    }
  }
  return schedule;
}

// `korvani shifts` finds a schedule in the demo whatever today is: the days after today hold
// planned shifts (some described by their department alone), an absence in any 14 of them,
// and nothing else.
TEST(SampleService, PeriodCallAnswersTheDaysAfterTodayWithPlannedShiftsAndAnAbsence) {
  const auto today = local_today();
  const auto next_month = year_month(today.year(), today.month()) + months(1);
  struct Case {
    const char* name;
    year_month_day first, last;
  };
  const Case cases[] = {
      {"the next 14 days", year_month_day(sys_days(today) + days(1)),
       year_month_day(sys_days(today) + days(14))},
      {"next month", next_month / 1, next_month / last},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Schedule schedule = schedule_between(c.first, c.last);
    EXPECT_GE(schedule.planned_ahead, 8);
    EXPECT_GE(schedule.department_only, 1);
    EXPECT_LT(schedule.department_only, schedule.planned_ahead);
    EXPECT_GE(schedule.absent, 1);
    EXPECT_EQ(schedule.other, 0);
  }
}

// `korvani shifts --format csv` with `options`, against the demo account served as `demo`.
ProgramResult demo_shifts(const sample::DemoOptions& demo, std::vector<std::string> options) {
  FakeService service;
  sample::serve_demo_account(service, demo);
  auto env = service_env(service, false);
  env["KORVANI_EMAIL"] = sample::kDemoEmail;
  env["KORVANI_PASSWORD"] = sample::kDemoPassword;
  options.insert(options.begin(), {KORVANI_BINARY, "shifts", "--format", "csv"});
  const ProgramResult result = test::run_program({.args = options, .env = env});
  EXPECT_FALSE(result.timed_out);
  test::expect_no_secrets(result.out + result.err, {sample::kDemoPassword, "demo-session"});
  return result;
}

// `korvani shifts` as a user of the demo tries it: the plan ahead by default, the work behind.
TEST(SampleService, ShiftsListThePlanAheadAndTheWorkBehind) {
  // Rows: date,start,end,hours,status,details.
  const ProgramResult ahead = demo_shifts({}, {});
  EXPECT_EQ(ahead.status, 0) << ahead.err;
  EXPECT_THAT(ahead.out, StartsWith("date,start,end,hours,status,details\n"));
  EXPECT_THAT(ahead.out, HasSubstr(",planned,"));
  EXPECT_THAT(ahead.out, HasSubstr(",,,0.00,absent,Day off\n"));
  // A shift described by its department alone, as the demo's Tuesdays are.
  EXPECT_THAT(ahead.out, ::testing::ContainsRegex("\n[-0-9]+,[0-9:]+,[0-9:]+,[.0-9]+,planned,"
                                                  "(Support|Warehouse|Logistics)\n"));

  const ProgramResult last_week = demo_shifts({}, {"--period", "last-week"});
  EXPECT_EQ(last_week.status, 0) << last_week.err;
  EXPECT_THAT(last_week.out, HasSubstr(",worked,"));
  EXPECT_THAT(last_week.out, Not(HasSubstr(",planned,")));
}

// Where the service takes the token only in the query, the shifts' period call is asked again
// with it there, as the chunks are: without, the shifts ahead would never show and every run
// would end with a gap, keeping an --output file from ever being replaced.
TEST(SampleService, ShiftsAheadShowWhereTheTokenIsTakenOnlyInTheQuery) {
  const ProgramResult ahead = demo_shifts({.refuse_token_headers = true}, {});
  EXPECT_EQ(ahead.status, 0) << ahead.err;
  EXPECT_THAT(ahead.out, HasSubstr(",planned,"));
}

}  // namespace
}  // namespace korvani
