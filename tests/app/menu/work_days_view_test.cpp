// The menu's report in-process: a fixed clock, answers from a pipe, the service scripted in
// memory.

#include "app/menu/work_days_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "report/coverage.h"
#include "support/captured_console.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/scripted_transport.h"
#include "support/shift_answers.h"
#include "support/span_text.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace std::string_literals;
using namespace test;
using namespace test::message;

// 2026-03-15 10:30, a Sunday.
const LocalDateTime kNow = make_local(year(2026) / 3 / 15, hours(10), minutes(30));
// The session and the command are given these two values, so a test can plant them in the
// service's answers and look for them in the output.
constexpr const char* kToken = "token-abc";
constexpr const char* kPassword = "pw-Secret-42";
// A custom range with two chunks, at 2026-03-15 and 2026-01-14, then the period call.
constexpr const char* kTwoChunks = "5\n2026-01-01\n2026-03-15\n";
// The notes for a period with nothing to show, as lines.
const std::string kNothingCameLine = kNothingCame + "\n"s;
const std::string kNoRecordsLine = kNoRecords + "\n"s;

// A note's line as the report layer words it, with its line end.
std::string line_of(const std::optional<std::vector<Span>>& note) {
  // An absent note becomes an empty string, so the result can be joined to other expected text
  // either way.
  return note ? plain_line(*note) + "\n" : "";
}

// Runs the menu's report against scripted answers. Each run has its own pipe, console and session,
// while the transport is shared: answers scripted earlier in a test stay in force and the recorded
// requests add up.
class MenuReportTest : public ::testing::Test {
 protected:
  // Calls that a test does not script deliver no records, without failing.
  MenuReportTest() { transport.otherwise(always(reply_ok("[]"))); }

  // Runs the command once with `input` as the user's answers; gives what it printed.
  std::string run(
      const std::string& input, const Clock& clock = [] { return kNow; }) {
    // The prompter reads from a file descriptor, so the answers go through a pipe. All of them are
    // written before anything reads, which works because they are far shorter than a pipe's
    // buffer; a very long input would block here.
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    // With the write end closed, the prompter meets the end of input after the last answer. Left
    // open, a test whose answers run out would wait forever.
    close(fds[1]);
    CapturedConsole out;
    // The session starts with a token, so no sign-in precedes the calls and the tests can compare
    // the whole list of targets.
    ServiceSession session(transport, {.base_url = std::string(kScriptedBase)}, out.console(),
                           ConsoleReporter::SignInWords::menu, {.session_token = kToken});
    Prompter prompter(fds[0], out.console(), false);
    Ui ui{out.console(), prompter};
    calculate_checkins(session, ui, clock, kPassword);
    close(fds[0]);
    return out.text();
  }

  // `date` is the day named in the call, the last day of a chunk, not the day of the records in
  // `body`. A record from early March is still served under 2026-03-15.
  void serve_past(const std::string& date, const std::string& body) {
    transport.script("GET", "/actualshifts/past/" + date, reply_ok(body));
  }

  ScriptedTransport transport;
};

// A clock past 9999-12-31 leaves no preset within the calendar: each says so, and the custom
// range offers the calendar's last 30 days.
TEST_F(MenuReportTest, APresetPastTheCalendarsEndIsRefusedAndTheCustomRangeStaysWithinIt) {
  // The 2 picks the last 30 days, which from 10000-01-01 start on 9999-12-02 and are refused. The
  // menu then asks again: 5 opens the custom range, and the two empty answers take its defaults,
  // the calendar's last day and the day 30 days before it.
  const std::string out =
      run("2\n5\n\n\n", [] { return make_local(year(10000) / 1 / 1, hours(0), minutes(0)); });
  EXPECT_THAT(out, HasSubstr("korvani: " + ends_past_calendar("9999-12-02 to 10000-01-01") + "\n"));
  EXPECT_THAT(out, HasSubstr(kStartDatePrompt + " (9999-12-01)"s));
  EXPECT_THAT(out, HasSubstr(kEndDatePrompt + " (9999-12-31)"s));
  EXPECT_THAT(transport.targets(),
              ElementsAre("/actualshifts/past/9999-12-31", "/shifts/period/9999-12-01/9999-12-31"));
}

// A custom range that reaches past now lists the days worked; the shifts still to come are
// named in one more statistics line, not counted.
TEST_F(MenuReportTest, ARangeReachingPastNowCountsOnlyTheShiftsBegun) {
  // The clock says 10:30 on the 15th. The shift of the 10th is worked, 8.00 hours. Today's shift
  // begins at 14:00 and so is still to come: its 4 hours and the 8 of the 20th make the 12.00
  // hours in 2 shifts.
  serve_past("2026-03-22", R"([
    {"Date": "2026-03-10", "StartTime": "2026-03-10T08:00:00", "EndTime": "2026-03-10T16:00:00"},
    {"Date": "2026-03-15", "StartTime": "2026-03-15T14:00:00", "EndTime": "2026-03-15T18:00:00"},
    {"Date": "2026-03-20", "Hours": 8, "ActivityName": "Spring fair"}
  ])");
  const std::string out = run("5\n2026-03-01\n2026-03-22\n");
  EXPECT_THAT(out, HasSubstr("2026-03-10"));
  EXPECT_THAT(out, Not(HasSubstr("2026-03-20")));
  EXPECT_THAT(out, HasSubstr(days_worked(1) + "\n" + total_hours("8.00") + "\n" +
                             planned_after_now("12.00 hours in 2 shifts") + "\n"));
}

TEST_F(MenuReportTest, PrintsTheDaysNewestFirstWithRoundedHoursAndTotals) {
  // The records come in no order, to show that the report sorts them. The one of the 10th has a
  // start but no end and no hours: it counts as a day worked with 0.00 hours.
  serve_past("2026-03-15", R"([
    {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 7.125, "ActualShiftText": "Early"},
    {"Date": "2026-03-10T08:00:00", "StartTime": "2026-03-10T08:00:00", "ActivityName": "Desk"},
    {"Date": "2026-02-27T08:00:00", "ActualShiftHours": 7.5},
    {"Date": "2026-03-04T08:00:00", "ActualShiftHours": 1.25, "DepartmentName": "Ops"}
  ])");
  const std::string out = run("2\n");  // Last 30 days
  EXPECT_THAT(out, HasSubstr(kWorkedDaysTitle));
  const auto pos = [&](const char* text) { return out.find(text); };
  ASSERT_NE(pos("2026-03-10"), std::string::npos);
  EXPECT_LT(pos("2026-03-10"), pos("2026-03-04"));
  EXPECT_LT(pos("2026-03-04"), pos("2026-03-02"));
  EXPECT_LT(pos("2026-03-02"), pos("2026-02-27"));
  // 7.125 lies halfway between two hundredths and shows as 7.12. The total is made from the
  // unrounded hours, 15.875, and shows as 15.88; adding up the rounded rows would give 15.87.
  EXPECT_THAT(out, HasSubstr("7.12"));
  EXPECT_THAT(out, HasSubstr("0.00"));
  EXPECT_THAT(out, HasSubstr("\n"s + kWorkStatistics + "\n" +
                             period_line("2026-02-13", "2026-03-15") + "\n" + days_worked(4) +
                             "\n" + total_hours("15.88") + "\n"));  // 7.125 + 0 + 7.5 + 1.25
  // Thirty days before March 15 is February 13, a span that one chunk covers, so one call to the
  // past and one for the period are enough.
  EXPECT_EQ(transport.targets(),
            (std::vector<std::string>{"/actualshifts/past/2026-03-15",
                                      "/shifts/period/2026-02-13/2026-03-15"}));
}

TEST_F(MenuReportTest, SaysSoWhenNothingArrivesOrNothingCounts) {
  // Here no record arrives at all. Below, two arrive but lie outside 2026-02-13 to 2026-03-15, one
  // before it and one on the day after, and that gets a different note.
  EXPECT_THAT(run("2\n"), HasSubstr(kNothingCameLine));
  serve_past("2026-03-15", R"([{"Date": "2026-01-01T08:00:00", "ActualShiftHours": 8},
                               {"Date": "2026-03-16T08:00:00", "ActualShiftHours": 8}])");
  const std::string out = run("2\n");
  EXPECT_THAT(out, HasSubstr(kNoRecordsLine));
  EXPECT_THAT(out, Not(HasSubstr(kWorkedDaysTitle)));
}

TEST_F(MenuReportTest, CustomRangeAsksAgainUntilTheDatesMakeAPeriod) {
  serve_past("2026-03-01", R"([{"Date": "2026-03-01T09:00:00", "ActualShiftHours": 8}])");
  // Each pair of lines answers one pass of the dialogue. The end date is asked even after a start
  // date that is no date, so a bad pair always uses up two answers and the next pair stays in
  // step.
  const std::string out =
      run("5\n"
          "2026-02-30\n2026-03-01\n"    // no such day
          "2026-03-02\n2026-03-01\n"    // start after end
          "0001-01-01\n9999-12-31\n"    // past the longest period
          " 2026-03-01 \n2026-03-01\n"  // equal dates, blanks around
      );
  EXPECT_THAT(out, HasSubstr(kNotADate + "\n"s));
  EXPECT_THAT(out, HasSubstr(kStartAfterEnd + "\n"s));
  EXPECT_THAT(out, HasSubstr("\nkorvani: "s + kPeriodTooLong + "\n"));
  EXPECT_THAT(out, HasSubstr(period_line("2026-03-01", "2026-03-01") + "\n"));
  // Four passes, each asking both questions with defaults from the clock.
  const std::string end_asked = kEndDatePrompt + " (2026-03-15)"s;
  size_t asked = 0;
  // Searching on from at + 1 finds each further prompt; the default date in the searched text
  // makes every match a question with the clock's date.
  for (auto at = out.find(end_asked); at != std::string::npos; at = out.find(end_asked, at + 1)) {
    ++asked;
  }
  EXPECT_EQ(asked, 4u);
  EXPECT_THAT(out, HasSubstr(kStartDatePrompt + " (2026-02-13)"s));
}

TEST_F(MenuReportTest, EmptyAnswersTakeTheDefaults) {
  const std::string out = run("5\n\n\n");
  EXPECT_THAT(out, HasSubstr(kNothingCameLine));
  // The period call comes last, so its two dates show both defaults that were taken: 30 days back,
  // and today.
  EXPECT_EQ(transport.targets().back(), "/shifts/period/2026-02-13/2026-03-15");
}

TEST_F(MenuReportTest, ACancelledPeriodLeadsIntoTheDialogueAndEndOfInputLeavesIt) {
  // With no input, the choice of a period meets the end of input and counts as cancelled. The
  // custom dialogue follows, asks for the start date, meets the end again and leaves without a
  // call.
  const std::string out = run("");
  EXPECT_THAT(out, HasSubstr(kStartDatePrompt));
  EXPECT_THAT(out, Not(HasSubstr(kNothingCame)));
  EXPECT_TRUE(transport.requests().empty());
  // The start date is given but the end date is not; half a range must not fetch anything either.
  EXPECT_TRUE(run("5\n2026-03-01\n").find(kFetching) == std::string::npos);
  EXPECT_TRUE(transport.requests().empty());
}

}  // namespace
}  // namespace korvani

namespace korvani {
namespace {

TEST_F(MenuReportTest, AReportWithAGapSaysSoUnderItsStatistics) {
  serve_past("2026-03-15", R"([{"Date": "2026-03-02T08:00:00", "ActualShiftHours": 7.5}])");
  // The range takes three calls: chunks at 2026-03-15 and 2026-01-14, then the period call. Only
  // the older chunk fails, so the record of March 2 is still reported.
  transport.script("GET", "/actualshifts/past/2026-01-14", reply(503));
  const std::string out = run(kTwoChunks);
  EXPECT_THAT(out, HasSubstr(failed_chunk("2026-01-14")));
  // One failure in three calls is all the line needs; the failed chunk can stay empty because its
  // date is told in the line checked above.
  const ReportCoverage one_of_three{.calls = 3, .failed = {FailedChunk{}}};
  EXPECT_THAT(out, HasSubstr(total_hours("7.50") + "\n" + line_of(incomplete_line(one_of_three))));
  // Whole, it does not.
  transport.script("GET", "/actualshifts/past/2026-01-14", reply_ok("[]"));
  // The total must now be the very end of the output, which shows that no note follows it.
  EXPECT_THAT(run(kTwoChunks), EndsWith(total_hours("7.50") + "\n"));
}

TEST_F(MenuReportTest, RecordsLeftOutUndatedAreCountedUnderTheTableOrTheNote) {
  struct Case {
    const char* name;
    const char* records;
    std::string ending;  // the end of what the command printed
  };
  // A date before 1970, a time of 24:00:00 and a lower-case z all leave a record undated. In the
  // first case the one dated record gives the 1.00 total and the other two are counted below it;
  // in the second nothing is left for a table, so the count stands under the note.
  const Case cases[] = {
      {.name = "under the table",
       .records = R"([{"Date": "2026-03-02", "Hours": 1}, {"Date": "/Date(-86400000)/", "Hours": 8},
                      {"Date": "2026-03-03T24:00:00", "Hours": 8}])",
       .ending = total_hours("1.00") + "\n" + line_of(undated_line(2))},
      {.name = "under the note",
       .records = R"([{"StartTime": "2026-03-02T08:00:00z"}])",
       .ending = kNoRecordsLine + line_of(undated_line(1))},
      {.name = "none",
       .records = R"([{"Date": "2026-03-02", "Hours": 1}])",
       .ending = total_hours("1.00") + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serve_past("2026-03-15", c.records);
    // Matching the end of the output pins where the count stands, and in the last case that there
    // is none.
    EXPECT_THAT(run("2\n"), EndsWith(c.ending));
  }
}

TEST_F(MenuReportTest, SecretsInTheServicesTextShowHidden) {
  // The token stands inside a longer text, the password is a whole value, and both are keys of an
  // object that is shown as JSON text.
  serve_past("2026-03-15", std::string(R"([
    {"Date": "2026-03-02", "Hours": 1, "ActualShiftText": "key token-abc here"},
    {"Date": "2026-03-03", "Hours": 1, "ActivityName": "pw-Secret-42"},
    {"Date": "2026-03-04", "Hours": 1, "ActualShiftText": {"token-abc": 1, "pw-Secret-42": 2}}])"));
  const std::string out = run("2\n");
  EXPECT_THAT(out, HasSubstr(days_worked(3) + "\n"));
  // Once hidden, the two keys would be equal; the second gets a number so that both values stay in
  // the object.
  EXPECT_THAT(out, HasSubstr(R"({"[hidden]":1,"[hidden] 2":2})"));
  // The search covers everything the run printed, not just the table.
  EXPECT_EQ(out.find(kToken), std::string::npos) << out;
  EXPECT_EQ(out.find(kPassword), std::string::npos) << out;
}

}  // namespace
}  // namespace korvani
