// End-to-end runs of `korvani shifts` against the local fake service: exit statuses and
// streams, the calls each period makes, the calendar file, and the note of a report that
// reaches into the shifts ahead.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/report_command.h"
#include "support/end_to_end.h"
#include "support/folder_files.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/service_fixtures.h"
#include "util/calendar.h"
#include "util/json.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using namespace std::chrono;

// 2026-01-01 to 2026-03-15: chunks at 2026-03-15 and 2026-01-14, then the period call.
const std::vector<std::string> kRange = {"--from", "2026-01-01", "--to", "2026-03-15"};
const std::string kPeriodCall = "/shifts/period/2026-01-01/2026-03-15";

// A timed shift, a day's hours alone, and a record after the period.
const std::string kChunkRecords = R"([
  {"Date": "2026-03-10T08:00:00", "StartTime": "2026-03-10T08:00:00",
   "EndTime": "2026-03-10T15:30:00", "ActivityName": "Desk, \"A\""},
  {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 7.125},
  {"Date": "2026-03-16T08:00:00", "ActualShiftHours": 8}])";
// The timed shift again, which the duplicate check drops, an absence and a day without work.
const std::string kPeriodRecords = R"([
  {"EndTime": "2026-03-10T15:30:00", "ActivityName": "Desk, \"A\"",
   "StartTime": "2026-03-10T08:00:00", "Date": "2026-03-10T08:00:00"},
  {"Date": "2026-03-11T00:00:00", "IsAbsent": true, "ActivityName": "Holiday"},
  {"Date": "2026-03-12T00:00:00", "Hours": 0}])";
const std::string kHeader = "date,start,end,hours,status,details\n";
const std::string kChunkRows =
    "2026-03-02,,,7.12,worked,Worked\n"
    "2026-03-10,08:00,15:30,7.50,worked,\"Desk, \"\"A\"\"\"\n";
const std::string kCsv = kHeader + kChunkRows +
                         "2026-03-11,,,0.00,absent,Holiday\n"
                         "2026-03-12,,,0.00,not worked,Not worked\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

year_month_day utc_today() { return year_month_day{floor<days>(system_clock::now())}; }

std::string after(year_month_day day, int count) {
  return date_text(year_month_day{sys_days{day} + days{count}});
}

// What `run` gave and the day (UTC) it ran on; run again once when midnight fell within it.
std::pair<ProgramResult, year_month_day> within_one_day(const std::function<ProgramResult()>& run) {
  for (int attempt = 1;; ++attempt) {
    const year_month_day before = utc_today();
    ProgramResult result = run();
    if (utc_today() == before || attempt == 2) return {std::move(result), before};
  }
}

class ShiftsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { serve_a_whole_list(); }

  void serve_a_whole_list() {
    accept_sign_in(service);
    // Calls that a test does not script deliver no records, without failing.
    service.otherwise(always(no_records()));
    service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = kChunkRecords});
    service.script("GET", "/actualshifts/past/2026-01-14", no_records());
    service.script("GET", kPeriodCall, Answer{.body = kPeriodRecords});
  }

  // The dates are read in UTC, as the tests compute theirs.
  std::map<std::string, std::string> env(bool credentials = true) const {
    auto environment = service_env(service, credentials);
    environment["TZ"] = "UTC";
    return environment;
  }

  ProgramResult run(std::vector<std::string> args, std::map<std::string, std::string> environment,
                    std::string input = {}) {
    args.insert(args.begin(), KORVANI_BINARY);
    return run_korvani(
        {.args = args, .env = std::move(environment), .input = std::move(input), .cwd = folder});
  }

  // `korvani shifts` for kRange with `options`.
  ProgramResult shifts(std::vector<std::string> options) {
    options.insert(options.begin(), "shifts");
    options.insert(options.end(), kRange.begin(), kRange.end());
    return run(std::move(options), env());
  }

  FakeService service;
  const std::string folder = fresh_folder("shifts-command");
};

// The messages are worded where they are made (command_line_test.cpp, period_test.cpp, the
// client's and the console reporter's tests); here their status, their stream and a part that
// tells which it is.
TEST_F(ShiftsCommandTest, ExitStatusesAndStreamsAreTheReportsOnes) {
  struct Case {
    const char* name;
    std::vector<std::string> args;                                  // after the program's name
    std::function<void(FakeService&)> serve = [](FakeService&) {};  // after a whole list's
    bool credentials = true;
    bool password_stdin = false;  // the password on standard input, not in the environment
    int status;
    std::string out{};   // standard output, exactly
    std::string err{};   // a part of a line on standard error; "" for none at all
    std::string help{};  // the help the second line points at, for a usage error
  };
  std::vector<std::string> csv = {"shifts", "--format", "csv"};
  csv.insert(csv.end(), kRange.begin(), kRange.end());
  const auto with = [&csv](std::vector<std::string> more) {
    std::vector<std::string> args = csv;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Case cases[] = {
      {.name = "whole", .args = csv, .status = 0, .out = kCsv},
      // And a record that echoes it.
      {.name = "password on standard input",
       .args = with({"--password-stdin"}),
       .serve =
           [](FakeService& s) {
             s.script("GET", "/actualshifts/past/2026-01-14",
                      Answer{.body = one_record_on(
                                 "2026-02-02T08:00:00",
                                 std::string(R"("Hours":1,"ActivityName":")") + kPassword + "\"")});
           },
       .password_stdin = true,
       .status = 0,
       .out = kHeader + "2026-02-02,,,1.00,worked,[hidden]\n" + kCsv.substr(kHeader.size())},
      {.name = "sign-in refused",
       .args = csv,
       .serve = [](FakeService& s) { answer_sign_in(s, Answer{.status = 401}); },
       .status = 1,
       .err = sign_in_refused(401)},
      {.name = "no credentials",
       .args = csv,
       .credentials = false,
       .status = 2,
       .err = "KORVANI_PASSWORD"},
      {.name = "unknown format",
       .args = {"shifts", "-f", "xml"},
       .status = 2,
       .err = "\"xml\"",
       .help = "'korvani shifts --help'"},
      {.name = "unknown period",
       .args = {"shifts", "--period", "next-99"},
       .status = 2,
       .err = "next-99",
       .help = "'korvani shifts --help'"},
      {.name = "the report asked for the shifts ahead",
       .args = {"report", "--period", "next-7"},
       .status = 2,
       .err = "korvani shifts --period next-7",
       .help = "'korvani report --help'"},
      {.name = "nothing retrieved",
       .args = csv,
       .serve =
           [](FakeService& s) {
             s.script("GET", "/actualshifts/past/2026-03-15", Answer{.status = 503});
             s.script("GET", "/actualshifts/past/2026-01-14", Answer{.status = 503});
             s.script("GET", kPeriodCall, Answer{.status = 503});
           },
       .status = 3,
       .err = kNothingCame},
      {.name = "a chunk failed",
       .args = csv,
       .serve =
           [](FakeService& s) {
             s.script("GET", "/actualshifts/past/2026-01-14", Answer{.status = 503});
           },
       .status = 4,
       .out = kCsv,
       .err = failed_chunk("2026-01-14")},
      // The only source of the shifts still to come: a gap when it fails.
      {.name = "the period call failed",
       .args = csv,
       .serve = [](FakeService& s) { s.script("GET", kPeriodCall, Answer{.status = 503}); },
       .status = 4,
       .out = kHeader + kChunkRows,
       .err = "the shifts of 2026-01-01 to 2026-03-15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve_a_whole_list();
    c.serve(service);
    service.clear_requests();
    auto environment = env(c.credentials);
    std::string input;
    if (c.password_stdin) {
      environment["KORVANI_PASSWORD"] = "not-this-one";
      input = std::string(kPassword) + "\n";
    }
    const ProgramResult result = run(c.args, environment, input);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    const auto lines = lines_of(result.err);
    if (c.err.empty()) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_THAT(lines, Contains(HasSubstr(c.err)));
    }
    if (c.status == 1 || c.status == 2) {
      ASSERT_FALSE(lines.empty());
      EXPECT_THAT(lines[0], StartsWith("korvani: "));
    }
    if (!c.help.empty()) {
      ASSERT_EQ(lines.size(), 2u) << result.err;
      EXPECT_THAT(lines[1], HasSubstr(c.help));
    }
    if (c.status == 2) {
      EXPECT_TRUE(service.requests().empty());
    } else {
      const Json body = *parse_json(service.requests().at(0).body).value;
      EXPECT_EQ(body["Password"], kPassword);
    }
    if (c.status >= 3) {
      EXPECT_EQ(service.targets().back(), kPeriodCall);
    }
  }
}

// The period ahead a run asks for, from the day it runs on.
TEST_F(ShiftsCommandTest, PeriodsAheadAskTheChunkAtTheirEndThenThePeriodCall) {
  struct Case {
    std::vector<std::string> options;
    std::function<std::pair<year_month_day, year_month_day>(year_month_day today)> period;
  };
  const Case cases[] = {
      {{},
       [](year_month_day today) {
         return std::pair{today, year_month_day{sys_days{today} + days{14}}};
       }},
      {{"--period", "next-7"},
       [](year_month_day today) {
         return std::pair{today, year_month_day{sys_days{today} + days{7}}};
       }},
      {{"--period", "next-week"},
       [](year_month_day today) {
         const sys_days monday = sys_days{today} - (weekday{today} - Monday) + weeks{1};
         return std::pair{year_month_day{monday}, year_month_day{monday + days{6}}};
       }},
      {{"-p", "Next-Month"},
       [](year_month_day today) {
         const year_month next = today.year() / today.month() + months{1};
         return std::pair{next / 1d, year_month_day{next / last}};
       }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"shifts", "--format", "csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(args.back());
    const auto [result, today] = within_one_day([&] {
      service.clear_requests();
      return run(args, env());
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "date,start,end,hours,status,details\n");
    const auto [first, end] = c.period(today);
    EXPECT_THAT(service.targets(),
                ElementsAre("/login/application", "/actualshifts/past/" + date_text(end),
                            "/shifts/period/" + date_text(first) + "/" + date_text(end)));
  }
}

// --status lists the records of the statuses asked for, in the order asked for; the statistics
// count every record of the period.
TEST_F(ShiftsCommandTest, StatusListsTheRecordsAskedForAndTheStatisticsCountThemAll) {
  const ProgramResult csv =
      shifts({"--status", "Absent,worked", "--order", "newest", "--format", "csv"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out, kHeader +
                         "2026-03-11,,,0.00,absent,Holiday\n"
                         "2026-03-10,08:00,15:30,7.50,worked,\"Desk, \"\"A\"\"\"\n"
                         "2026-03-02,,,7.12,worked,Worked\n");
  EXPECT_EQ(csv.err, "");

  const ProgramResult table = shifts({"--status", "not-worked"});
  EXPECT_EQ(table.status, 0);
  const std::vector<std::string> lines = lines_of(table.out);
  EXPECT_THAT(lines, Contains(HasSubstr("not worked")).Times(1));
  EXPECT_THAT(lines, Not(Contains(HasSubstr("2026-03-11"))));  // the absence
  ASSERT_GE(lines.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
              ElementsAre(" - Hours Worked: 14.62", " - Hours Planned: 0.00",
                          days_absent("1 (Holiday 1)")));

  const ProgramResult json = shifts({"--status", "planned", "--format", "json"});
  EXPECT_EQ(json.status, 0);
  const Json list = Json::parse(json.out);
  EXPECT_EQ(list["rows"], Json::array());
  EXPECT_EQ(list["days_absent"], 1);
  EXPECT_EQ(list["absent_days"], Json::parse(R"({"Holiday": 1})"));
  EXPECT_THAT(lines_of(json.err), ElementsAre(no_records_with_status("planned")));

  service.clear_requests();
  const ProgramResult refused = shifts({"--status", "holiday"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("Unknown status \"holiday\""));
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ShiftsCommandTest, CalendarFileHoldsAnEventPerRecordAndAFailedChunkKeepsIt) {
  const std::string file = folder + "shifts.ics";
  ProgramResult result = shifts({"--format", "ics", "-o", file});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  const auto calendar = file_contents(file);
  ASSERT_TRUE(calendar.has_value());
  EXPECT_THAT(*calendar, StartsWith("BEGIN:VCALENDAR\r\n"));
  EXPECT_THAT(*calendar, EndsWith("END:VCALENDAR\r\n"));
  // The worked days and the absence; not the day without work.
  const std::vector<std::string> lines = lines_of(*calendar);
  EXPECT_THAT(lines, Contains("BEGIN:VEVENT\r").Times(3));
  for (const char* line :
       {"NAME:Korvani shifts\r", "REFRESH-INTERVAL;VALUE=DURATION:PT1H\r",
        "DTSTART;VALUE=DATE:20260302\r", "SUMMARY:Worked\r", "DTSTART:20260310T080000Z\r",
        "DTEND:20260310T153000Z\r", "SUMMARY:Desk\\, \"A\"\r", "DTSTART;VALUE=DATE:20260311\r",
        "SUMMARY:Absent: Holiday\r"}) {
    EXPECT_THAT(lines, Contains(line).Times(1));
  }
  EXPECT_THAT(lines, Not(Contains(StartsWith("DTSTART;VALUE=DATE:20260312"))));
  // The UIDs carry a hash of the account, never its address.
  EXPECT_THAT(*calendar, Not(HasSubstr(kEmail)));

  service.script("GET", "/actualshifts/past/2026-01-14", Answer{.status = 503});
  result = shifts({"--format", "ics", "-o", file});
  EXPECT_EQ(result.status, 4);
  EXPECT_EQ(file_contents(file), calendar);
  ASSERT_FALSE(lines_of(result.err).empty());
  EXPECT_THAT(lines_of(result.err).back(), HasSubstr(kept_as_it_was(file, kPartNotRetrieved)));
  EXPECT_THAT(folder_names(folder), ElementsAre("shifts.ics"));
}

// The report counts what `korvani shifts` calls worked: a shift that has not begun is left
// out, and said; a period that begins after now is refused before anything is sent.
TEST_F(ShiftsCommandTest, AReportCountsOnlyTheShiftsBegunByNow) {
  const auto [result, today] = within_one_day([&] {
    const year_month_day day = utc_today();
    service.otherwise(always(Answer{.body = R"([{"Date": ")" + date_text(day) + R"(", "Hours": 2},
                    {"Date": ")" + after(day, 1) +
                                            R"(", "Hours": 8, "ActivityName": "Late"}])"}));
    return run({"report", "--format", "json", "--from", date_text(day), "--to", after(day, 10)},
               env());
  });
  EXPECT_EQ(result.status, 0);
  const Json report = Json::parse(result.out);
  EXPECT_EQ(report["rows"].size(), 1u);
  EXPECT_EQ(report["rows"][0]["date"], date_text(today));
  EXPECT_EQ(report["total_hours"], 2);
  EXPECT_EQ(report["planned_shifts"], 1);
  EXPECT_EQ(report["planned_hours"], 8);
  EXPECT_THAT(lines_of(result.err), Contains(planned_not_counted("8.00 hours in 1 shift")));

  service.clear_requests();
  const year_month next = today.year() / today.month() + months{1};
  const std::string month = date_text(next / 1d).substr(0, 7);
  const ProgramResult future = run({"report", "--month", month}, env());
  EXPECT_EQ(future.status, 2);
  EXPECT_THAT(future.err, HasSubstr("korvani shifts --month " + month));
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ShiftsCommandTest, HelpIsTheShiftsOwnOnStandardOutput) {
  const ProgramResult help = run({"shifts", "--help"}, env());
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: korvani shifts [PERIOD] [OPTIONS]\n"));
  EXPECT_THAT(help.out, HasSubstr("--format table|csv|json|ics"));
  EXPECT_THAT(help.out, HasSubstr("next-week|next-month"));
  EXPECT_EQ(help.err, "");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"shifts", "-h"}, {"help", "shifts"}, {"shifts", "--period", "next-99", "--help"}}) {
    SCOPED_TRACE(args.back());
    const ProgramResult asked = run(args, env());
    EXPECT_EQ(asked.status, 0);
    EXPECT_EQ(asked.out, help.out);
    EXPECT_EQ(asked.err, "");
  }
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
}  // namespace korvani
