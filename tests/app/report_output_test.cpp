// The report without prompts, in-process against the fake service: what reaches the output
// and what reaches the messages.

#include "app/report_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/captured_console.h"
#include "support/fake_service.h"
#include "support/matchers.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace testing;

// 2026-01-01 to 2026-03-15: chunks at 2026-03-15 and 2026-01-14, then the period call.
const Period kPeriod = custom_period(year(2026) / 1 / 1, year(2026) / 3 / 15);

// The first text has a comma and quotes, which CSV must quote and double. 7.125 is exact in
// binary, so two decimals are a true tie and give 7.12. The last record lies one day before the
// period and must not appear in a report.
constexpr const char* kRecords = R"([
  {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5, "ActualShiftText": "Desk, \"A\""},
  {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 7.125},
  {"Date": "2025-12-31T08:00:00", "ActualShiftHours": 8}
])";

// Runs the whole path from HTTP answer to printed report, with messages and report captured in
// separate consoles so that a test can tell which of them a text went to.
class ReportOutputTest : public ::testing::Test {
 protected:
  // Calls that a test does not script deliver no records, without failing.
  ReportOutputTest() {
    service.otherwise([](const RecordedRequest&) { return Answer{.body = "[]"}; });
  }

  // Builds a new reporter and client for each call, so one test can run several reports. The
  // output console is a parameter because some tests need a fresh one or one that acts as a
  // terminal.
  ExitStatus run(Console& output, ReportFormat format, Grouping by = Grouping::day) {
    ConsoleReporter reporter(messages.console());
    KorvaniClient client({.base_url = service.base_url(), .http = {.ca_file = service.ca_file()}},
                         reporter, {.session_token = "token-abc"});
    return print_report(client, reporter, {kPeriod, format, by}, messages.console(), output);
  }

  FakeService service;
  CapturedConsole messages;
  CapturedConsole output;
};

TEST_F(ReportOutputTest, AFailedChunkIsAMessageAndTheCsvStaysClean) {
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = kRecords});
  // The dropped connection fails only this chunk: the rows of the other one are still printed, and
  // the status alone tells a caller that the report has gaps.
  service.script("GET", "/actualshifts/past/2026-01-14", Answer{.drop = true});
  EXPECT_EQ(run(output.console(), ReportFormat::csv), ExitStatus::incomplete);
  EXPECT_EQ(output.text(),
            "date,hours,details\n"
            "2026-03-10,7.50,\"Desk, \"\"A\"\"\"\n"
            "2026-03-02,7.12,Worked\n");
  EXPECT_THAT(messages.text(), HasSubstr("Failed to fetch chunk at 2026-01-14: "));
}

TEST_F(ReportOutputTest, OneBadValueDoesNotLoseTheRecordsAroundIt) {
  struct Case {
    const char* name;
    std::string record;  // the middle record of three, dated 2026-03-05
    std::string row;     // its row in the CSV
  };
  // Raw strings do not process \x escapes, so the literals are split to put real bytes into the
  // JSON. The "b" in the expected row stands apart because \xBDb would be read as one longer hex
  // escape. Each bad byte becomes one U+FFFD (EF BF BD): \xE9 gives one and \xC0\xAF gives two.
  // The quote after \xE9 must still end the string, although that byte would open a three-byte
  // sequence.
  const Case cases[] = {
      {.name = "a byte that is not UTF-8",
       .record = R"({"Date":"2026-03-05","Hours":2,"ActualShiftText":"Caf)"
                 "\xE9"
                 R"("})",
       .row = "2026-03-05,2.00,Caf\xEF\xBF\xBD"},
      {.name = "an overlong sequence",
       .record = R"({"Date":"2026-03-05","Hours":2,"ActivityName":"a)"
                 "\xC0\xAF"
                 R"(b"})",
       .row = "2026-03-05,2.00,a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b"},
      {.name = "a lone surrogate",
       .record = R"({"Date":"2026-03-05","Hours":2,"ActualShiftText":"x\ud800y"})",
       .row = "2026-03-05,2.00,x\xEF\xBF\xBDy"},
      // The huge number reads as no value, so the next hour member decides.
      {.name = "a number beyond a double",
       .record = R"({"Date":"2026-03-05","ActualShiftHours":1e400,"Hours":3})",
       .row = "2026-03-05,3.00,Worked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh console for each case keeps the rows of earlier cases out of the comparison.
    CapturedConsole csv;
    // The dates 03-09, 03-05 and 03-02 run from newest to oldest, so the bad record's row also
    // stands between its neighbours in the output.
    service.script("GET", "/actualshifts/past/2026-03-15",
                   Answer{.body = R"([{"Date":"2026-03-09","Hours":1},)" + c.record +
                                  R"(,{"Date":"2026-03-02","Hours":4}])"});
    // A replaced byte or an ignored number does not make the chunk a failed one.
    EXPECT_EQ(run(csv.console(), ReportFormat::csv), ExitStatus::ok);
    EXPECT_EQ(csv.text(), "date,hours,details\n2026-03-09,1.00,Worked\n" + c.row +
                              "\n2026-03-02,4.00,Worked\n");
  }
  EXPECT_EQ(messages.text(), "");
}

TEST_F(ReportOutputTest, TheTableFormatIsTheMenusTableAndStatistics) {
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = kRecords});
  EXPECT_EQ(run(output.console(), ReportFormat::table), ExitStatus::ok);
  const std::string out = output.text();
  EXPECT_THAT(out, HasSubstr("Worked Days in Period"));
  EXPECT_LT(out.find("2026-03-10"), out.find("2026-03-02"));
  // 7.5 + 7.125 = 14.625. The record from 2025-12-31 adds neither a day nor its 8 hours.
  EXPECT_THAT(out, HasSubstr("\nWork Statistics:\n"
                             " - Period: 2026-01-01 to 2026-03-15\n"
                             " - Days Worked: 2\n"
                             " - Total Hours: 14.62\n"));  // 14.625, ties to even
  EXPECT_EQ(messages.text(), "");
}

TEST_F(ReportOutputTest, TheTableByWeekCountsDaysWhileTheStatisticsCountAllDays) {
  // 2026-03-09 is a Monday and opens ISO week 11, so the first two records add up to 4 + 4.5 =
  // 8.50 there, while 2026-03-02 falls in week 10.
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-09T08:00:00", "ActualShiftHours": 4},
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 4.5},
    {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 1}])"});
  run(output.console(), ReportFormat::table, Grouping::week);
  const std::string out = output.text();
  EXPECT_THAT(out, HasSubstr("Worked Hours by Week"));
  EXPECT_THAT(out, HasSubstr("2026-W11"));
  EXPECT_THAT(out, HasSubstr("8.50"));
  EXPECT_LT(out.find("2026-W11"), out.find("2026-W10"));
  // Three days in two weeks: the statistics must not count the rows of the table.
  EXPECT_THAT(out, HasSubstr(" - Days Worked: 3\n"));
}

// With no script, all calls succeed but deliver empty lists. That counts as nothing retrieved, and
// not even the CSV header is printed.
TEST_F(ReportOutputTest, NothingRetrievedLeavesTheOutputEmpty) {
  EXPECT_EQ(run(output.console(), ReportFormat::csv), ExitStatus::nothing_retrieved);
  EXPECT_EQ(output.text(), "");
  EXPECT_EQ(messages.text(), "Could not retrieve any shift data for this period.\n");
}

TEST_F(ReportOutputTest, NoWorkedDayIsAnEmptyReportWithTheNoteAsAMessage) {
  // The only record is dated five days after the period ends. Something was retrieved, so the
  // status is ok and the CSV keeps its header, unlike the case of empty lists.
  service.script("GET", "/actualshifts/past/2026-03-15",
                 Answer{.body = R"([{"Date": "2026-03-20T08:00:00", "ActualShiftHours": 8}])"});
  EXPECT_EQ(run(output.console(), ReportFormat::csv, Grouping::week), ExitStatus::ok);
  EXPECT_EQ(output.text(), "week,from,to,hours,days\n");
  EXPECT_EQ(messages.text(), "No work records found for this period.\n");
  CapturedConsole table;
  EXPECT_EQ(run(table.console(), ReportFormat::table), ExitStatus::ok);
  EXPECT_EQ(table.text(), "");
}

TEST_F(ReportOutputTest, OnATerminalControlCharactersAreShownNotObeyed) {
  // The JSON escapes decode to ESC, which starts a terminal command such as "[2J" (clear the
  // screen), and to U+009B, a single character that can start one too. The same answer serves all
  // three runs below.
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 1, "ActualShiftText": "\u001b[2Jgone\u009b"}])"});
  CapturedConsole terminal(/*color=*/false, /*terminal=*/true);
  run(terminal.console(), ReportFormat::csv);
  EXPECT_EQ(terminal.text(), "date,hours,details\n2026-03-10,1.00,\\x1b[2Jgone\\u009b\n");
  // To a file the same text goes out exactly.
  run(output.console(), ReportFormat::csv);
  // U+009B is the two bytes C2 9B in UTF-8.
  EXPECT_EQ(output.text(), "date,hours,details\n2026-03-10,1.00,\x1b[2Jgone\xc2\x9b\n");
  CapturedConsole json_terminal(/*color=*/false, /*terminal=*/true);
  run(json_terminal.console(), ReportFormat::json);
  EXPECT_THAT(json_terminal.text(), HasSubstr(R"("details": "\u001b[2Jgone\u009b")"));
  EXPECT_THAT(json_terminal.text(), Not(HasSubstr("\xc2\x9b")));
}

}  // namespace
}  // namespace korvani
