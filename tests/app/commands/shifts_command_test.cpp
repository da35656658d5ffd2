// `korvani shifts` in-process against the service scripted in memory, on a fixed clock: the
// calls a period makes, and what a failed call does to the list and its status.

#include "app/commands/shifts_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "support/captured_console.h"
#include "support/messages.h"
#include "support/scoped_time_zone.h"
#include "support/scripted_transport.h"
#include "support/shift_answers.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace test;
using namespace test::message;
using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Tuesday 2026-12-15, 10:30 local time.
const LocalDateTime kNow = make_local(2026y / 12 / 15, 10h, 30min);

// The first sign-in address accepts the credentials with a token and further `members`
// (",\"EmployeeId\":7" and so on).
void accept_sign_in(ScriptedTransport& transport, const std::string& members = "") {
  // `members` is spliced in just before the closing brace, so it must be empty or begin with a
  // comma. With `,"EmployeeId":7` the body ends in `...ghij","EmployeeId":7}`.
  transport.script("POST", "/login/application",
                   reply_ok(R"({"SessionToken":"token-0123456789abcdefghij")" + members + "}"));
}

// Every test starts from a sign-in that succeeds and a service that answers other calls with an
// empty list, so a test scripts just the answers it is about. The transport and both consoles live
// as long as the test: requests and printed text add up over several runs.
class ShiftsCommandTest : public ::testing::Test {
 protected:
  ShiftsCommandTest() {
    accept_sign_in(transport);
    transport.otherwise(always(reply_ok("[]")));
  }

  // Runs the command once with fresh options and credentials but on the fixture's shared transport
  // and consoles. Both credentials are given and the input stream is empty, so a run that tried to
  // ask for something would meet the end of input.
  ExitStatus run(
      AskedPeriod period, ShiftsFormat format = ShiftsFormat::csv, const char* email = "a@b.test",
      const Clock& clock = [] { return kNow; }) {
    std::istringstream input;
    const CommandStreams io{messages.console(), output.console(), input, false};
    ShiftsCommandOptions options;
    options.period = period;
    options.format = format;
    GivenCredentials given;
    given.email = email;
    given.password = "pw-1";
    return run_shifts_command(options, given, transport, {.base_url = std::string(kScriptedBase)},
                              io, clock);
  }

  // The calls after the sign-in.
  std::vector<std::string> shift_calls() const {
    std::vector<std::string> calls;
    for (const std::string& target : transport.targets()) {
      // "shifts" occurs in both `/actualshifts/past/...` and `/shifts/period/...` but not in
      // `/login/application`, which is how the sign-in drops out. The order of the calls is kept.
      if (target.find("shifts") != std::string::npos) calls.push_back(target);
    }
    return calls;
  }

  // A fixed zone keeps the machine's own setting from moving the dates and hours that the tests
  // expect.
  ScopedTimeZone tz{"Europe/Berlin"};
  ScriptedTransport transport;
  CapturedConsole messages;
  CapturedConsole output;
};

// The walk starts at the period's last day and steps back 60 days at a time until the first day is
// covered; one call for the whole period follows. For this_year, 2026-12-31 less 60 days is
// 2026-11-01, and so on down to 2026-01-05, whose chunk reaches past January 1, so no seventh step
// is taken.
TEST_F(ShiftsCommandTest, ThePeriodsAheadWalkBackFromTheirEndThenAskForThePeriod) {
  struct Case {
    PeriodChoice period;
    std::vector<std::string> calls;
  };
  // The expected dates follow from Tuesday 2026-12-15: the next 7 days end on the 22nd, next week
  // runs from Monday the 21st to Sunday the 27th, and next month crosses into 2027. this_year ends
  // on December 31, not today.
  const Case cases[] = {
      {PeriodChoice::next_7_days,
       {"/actualshifts/past/2026-12-22", "/shifts/period/2026-12-15/2026-12-22"}},
      {PeriodChoice::next_14_days,
       {"/actualshifts/past/2026-12-29", "/shifts/period/2026-12-15/2026-12-29"}},
      {PeriodChoice::next_week,
       {"/actualshifts/past/2026-12-27", "/shifts/period/2026-12-21/2026-12-27"}},
      {PeriodChoice::next_month,
       {"/actualshifts/past/2027-01-31", "/shifts/period/2027-01-01/2027-01-31"}},
      // Past 60 days a second chunk.
      {PeriodChoice::this_year,
       {"/actualshifts/past/2026-12-31", "/actualshifts/past/2026-11-01",
        "/actualshifts/past/2026-09-02", "/actualshifts/past/2026-07-04",
        "/actualshifts/past/2026-05-05", "/actualshifts/past/2026-03-06",
        "/actualshifts/past/2026-01-05", "/shifts/period/2026-01-01/2026-12-31"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls.back());
    // Without this the calls of the earlier cases would still be in the list and the exact
    // comparison would fail from the second case on.
    transport.clear_requests();
    EXPECT_EQ(run(c.period), ExitStatus::ok);
    EXPECT_THAT(shift_calls(), ElementsAreArray(c.calls));
  }
}

TEST_F(ShiftsCommandTest, APeriodPastTheCalendarsEndIsRefusedBeforeAnythingIsSent) {
  // The clock stands on the last day of 9999, so 30 days ahead is 10000-01-30. The refusal is the
  // only message, and not even the sign-in is sent.
  const std::string refusal = "korvani: " + ends_past_calendar("9999-12-31 to 10000-01-30");
  EXPECT_EQ(run(PeriodChoice::next_30_days, ShiftsFormat::csv, "a@b.test",
                [] { return make_local(9999y / 12 / 31, 10h); }),
            ExitStatus::usage);
  EXPECT_THAT(messages.lines(), ElementsAreArray({refusal}));
  EXPECT_EQ(output.text(), "");
  EXPECT_TRUE(transport.targets().empty());
}

// The clock is read again after the sign-in: past the calendar's end by then, no date is sent.
TEST_F(ShiftsCommandTest, AClockThatPassesTheCalendarsEndDuringTheSignInSendsNoDate) {
  int reads = 0;
  // The first read gives December 24, and 7 days later is 9999-12-31, which still fits. Later
  // reads give the 25th, whose period ends on 10000-01-01, so the check made before the sign-in
  // passes and the one after it refuses.
  const Clock passing = [&reads] { return make_local(9999y / 12 / (++reads == 1 ? 24 : 25), 10h); };
  EXPECT_EQ(run(PeriodChoice::next_7_days, ShiftsFormat::csv, "a@b.test", passing),
            ExitStatus::usage);
  EXPECT_THAT(messages.lines(), Contains(HasSubstr("9999-12-25 to 10000-01-01 ends after")));
  // The sign-in had already gone out when the second read came; no call with a date follows it.
  EXPECT_THAT(transport.targets(), ElementsAreArray({"/login/application"}));
}

TEST_F(ShiftsCommandTest, TheRecordsOfBothKindsOfCallAreListedOnceWithTheirStatus) {
  // At 10:30 on the 15th the first shift has begun, so it is worked with its full 4.00 hours
  // although it ends at 12:00. The shift on the 16th is planned, and the absence has no times and
  // 0.00 hours. Both calls return the same four records, yet each dated one is listed once and the
  // undated one is counted once, not twice.
  const char* records = R"([
      {"StartTime": "2026-12-15T08:00:00", "EndTime": "2026-12-15T12:00:00", "ActivityName": "Desk"},
      {"StartTime": "2026-12-16T08:00:00", "EndTime": "2026-12-16T16:00:00", "DepartmentName": "Dock"},
      {"Date": "2026-12-18", "IsAbsent": true, "ActualShiftText": "Leave"},
      {"Date": "bad", "Hours": 1}])";
  transport.script("GET", "/actualshifts/past/2026-12-29", reply_ok(records));
  transport.script("GET", "/shifts/period/2026-12-15/2026-12-29", reply_ok(records));
  EXPECT_EQ(run(PeriodChoice::next_14_days), ExitStatus::ok);
  EXPECT_EQ(output.text(),
            "date,start,end,hours,status,details\n"
            "2026-12-15,08:00,12:00,4.00,worked,Desk\n"
            "2026-12-16,08:00,16:00,8.00,planned,Dock\n"
            "2026-12-18,,,0.00,absent,Leave\n");
  EXPECT_THAT(messages.lines(), Contains(undated_left_out(1)));
}

TEST_F(ShiftsCommandTest, AFailedPeriodCallIsAGapThatTheStatusAndTheListSay) {
  // Only the period call fails; the walk back still gets its empty list. The output therefore
  // stays valid JSON, and the gap is told three times: in the exit status, in the JSON and in the
  // messages. The failed entry takes the period's last day as its `date`.
  transport.script("GET", "/shifts/period/2026-12-15/2026-12-29", reply(503));
  EXPECT_EQ(run(PeriodChoice::next_14_days, ShiftsFormat::json), ExitStatus::incomplete);
  const Json json = Json::parse(output.text());
  EXPECT_EQ(json["complete"], false);
  EXPECT_EQ(json["failed"], Json::parse(R"([{"date": "2026-12-29", "reason": "HTTP 503",
      "from": "2026-12-15", "to": "2026-12-29"}])"));
  EXPECT_THAT(messages.lines(), Contains(failed_shifts("2026-12-15", "2026-12-29") + "HTTP 503"));
}

// The calendar's UIDs carry the account: the employee id the sign-in gave, else the e-mail in
// any case; the address itself is nowhere in the file.
TEST_F(ShiftsCommandTest, TheCalendarsUidsCarryTheAccount) {
  transport.script("GET", "/shifts/period/2026-12-15/2026-12-29",
                   reply_ok(R"([{"ShiftId": 1, "StartTime": "2026-12-16T08:00:00",
                                  "ActivityName": "Desk"}])"));
  struct Case {
    const char* members;  // of the sign-in answer
    const char* email;
  };
  // Runs the command as the given account and returns the UID of the one event in the calendar it
  // printed. The shift is the same in each run, so two UIDs can differ only through the account.
  const auto uid = [&](const Case& c) {
    SCOPED_TRACE(std::string(c.members) + " " + c.email);
    // Scripts the sign-in address again, so this run gets the case's members instead of the
    // fixture's plain answer.
    accept_sign_in(transport, c.members);
    // The console still holds the calendars of earlier runs; the text after this length belongs to
    // this run alone.
    const std::size_t before = output.text().size();
    EXPECT_EQ(run(PeriodChoice::next_14_days, ShiftsFormat::ics, c.email), ExitStatus::ok);
    const std::string calendar = output.text().substr(before);
    EXPECT_EQ(calendar.find("@b.test"), std::string::npos);
    EXPECT_EQ(calendar.find("@d.test"), std::string::npos);
    const std::size_t at = calendar.find("\r\nUID:");
    EXPECT_NE(at, std::string::npos) << calendar;
    // The lambda returns a value, so a fatal gtest assertion can't be used in it. The empty string
    // stops the substr below from working on npos.
    if (at == std::string::npos) return std::string();
    // The six characters of `\r\nUID:` are skipped, and the search for the line's end starts at +
    // 2 so as not to find the `\r` that was matched first. With `at` 100 and the next `\r` at 120,
    // the value starts at 106 and is 14 long.
    return calendar.substr(at + 6, calendar.find('\r', at + 2) - at - 6);
  };
  // While an employee id is given the e-mail plays no part, and 7 as a number or as a string is
  // the same id.
  const std::string id_7 = uid({R"(,"EmployeeId":7)", "a@b.test"});
  EXPECT_EQ(uid({R"(,"EmployeeId":7)", "c@d.test"}), id_7);
  EXPECT_EQ(uid({R"(,"EmployeeId":"7")", "a@b.test"}), id_7);
  EXPECT_NE(uid({R"(,"EmployeeId":8)", "a@b.test"}), id_7);
  // Without an employee id the e-mail decides. An empty id counts as none, so it must lead to this
  // same UID.
  const std::string address = uid({"", "a@b.test"});
  EXPECT_NE(address, id_7);
  EXPECT_EQ(uid({"", "A@B.Test"}), address);
  EXPECT_EQ(uid({R"(,"EmployeeId":"")", "a@b.test"}), address);
  EXPECT_NE(uid({"", "c@d.test"}), address);
}

}  // namespace
}  // namespace korvani
