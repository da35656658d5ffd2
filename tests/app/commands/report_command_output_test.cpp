// The report without prompts, in-process against the service scripted in memory: what
// reaches the output and what reaches the messages.

#include "app/commands/report_command_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// 2026-01-01 to 2026-03-15: chunks at 2026-03-15 and 2026-01-14, then the period call.
const Period kPeriod = custom_period(year(2026) / 1 / 1, year(2026) / 3 / 15);
constexpr const char* kSecret = "pw-Secret-42";  // the password signed in with
// The report is asked for after the period: every shift in it has begun.
const Instant kNow{sys_days{year(2026) / 3 / 20}};

// The first two records fall in kPeriod; the one of 2025-12-31 lies a day before it and must not
// show in rows or sums. 7.125 is exact in binary and prints as 7.12, a tie going to the even
// digit. The quotes in the first text test the CSV quoting.
constexpr const char* kRecords = R"([
  {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5, "ActualShiftText": "Desk, \"A\""},
  {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 7.125},
  {"Date": "2025-12-31T08:00:00", "ActualShiftHours": 8}
])";

// Each of `lines` starts with its entry of `starts`, and there are as many of both.
void expect_lines_starting(const std::vector<std::string>& lines,
                           const std::vector<std::string>& starts) {
  // Guards the index into `starts` below. A failed ASSERT leaves this helper alone, and the
  // calling test goes on.
  ASSERT_EQ(lines.size(), starts.size()) << ::testing::PrintToString(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_THAT(lines[i], StartsWith(starts[i]));
}

class ReportOutputTest : public ::testing::Test {
 protected:
  // Calls that a test does not script deliver no records, without failing.
  ReportOutputTest() { transport.otherwise(always(reply_ok("[]"))); }

  // Messages go to the fixture's console, where they add up over the runs of a test; run_noting
  // takes a separate console when one run's messages are to be checked alone.
  ExitStatus run(Console& output, ReportFormat format, Grouping by = Grouping::day) {
    return run_noting(output, messages.console(), format, by);
  }

  // With the messages going to `notes`.
  ExitStatus run_noting(Console& output, Console& notes, ReportFormat format,
                        Grouping by = Grouping::day) {
    // Each run gets a new session that already holds a token, while the transport and its scripted
    // answers are shared. An answer scripted once therefore serves several runs, and scripting the
    // same path again replaces it.
    ServiceSession session(transport, {.base_url = std::string(kScriptedBase)}, notes,
                           ConsoleReporter::SignInWords::menu, {.session_token = "token-abc"});
    // kSecret goes along so that the report can hide it in what the service sends, next to the
    // session's own token.
    return print_report_command_output(
        session, {kPeriod, format, by, "Europe/Berlin", RowOrder::newest_first, kNow}, kSecret,
        notes, output);
  }

  ScriptedTransport transport;
  CapturedConsole messages;
  CapturedConsole output;
};

TEST_F(ReportOutputTest, AFailedChunkIsAMessageAndTheCsvStaysClean) {
  transport.script("GET", "/actualshifts/past/2026-03-15", reply_ok(kRecords));
  transport.script("GET", "/actualshifts/past/2026-01-14", no_response("Empty reply from server"));
  // The two rows of the chunk that arrived still go out; the lost chunk shows in the status and in
  // a message, never as a line among the CSV rows.
  EXPECT_EQ(run(output.console(), ReportFormat::csv), ExitStatus::incomplete);
  EXPECT_EQ(output.text(),
            "date,hours,details\n"
            "2026-03-10,7.50,\"Desk, \"\"A\"\"\"\n"
            "2026-03-02,7.12,Worked\n");
  EXPECT_THAT(messages.text(), HasSubstr(failed_chunk("2026-01-14")));
}

TEST_F(ReportOutputTest, OneBadValueDoesNotLoseTheRecordsAroundIt) {
  struct Case {
    const char* name;
    std::string record;  // the middle record of three, dated 2026-03-05
    std::string row;     // its row in the CSV
  };
  // Each bad byte becomes one U+FFFD, written EF BF BD: the overlong C0 AF gives two of them, the
  // lone surrogate one. The literals are split where a letter follows a hex escape, since "\xBD"
  // directly followed by b would read as one longer escape. A record without a text of its own
  // gets "Worked".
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
    CapturedConsole csv;
    // Good records stand on both sides of the bad one, so a parser that gives up midway or drops
    // the whole answer loses a row that is checked below.
    transport.script("GET", "/actualshifts/past/2026-03-15",
                     reply_ok(R"([{"Date":"2026-03-09","Hours":1},)" + c.record +
                              R"(,{"Date":"2026-03-02","Hours":4}])"));
    // A repaired value is no gap: the status is ok, and no message is expected after the loop.
    EXPECT_EQ(run(csv.console(), ReportFormat::csv), ExitStatus::ok);
    EXPECT_EQ(csv.text(), "date,hours,details\n2026-03-09,1.00,Worked\n" + c.row +
                              "\n2026-03-02,4.00,Worked\n");
  }
  EXPECT_EQ(messages.text(), "");
}

TEST_F(ReportOutputTest, TheTableFormatIsTheMenusTableAndStatistics) {
  transport.script("GET", "/actualshifts/past/2026-03-15", reply_ok(kRecords));
  EXPECT_EQ(run(output.console(), ReportFormat::table), ExitStatus::ok);
  const std::string out = output.text();
  EXPECT_THAT(out, HasSubstr(kWorkedDaysTitle));
  // Newest first, the order that run_noting asks for.
  EXPECT_LT(out.find("2026-03-10"), out.find("2026-03-02"));
  // Matched as one block, so the lines have to follow each other with nothing between them. The
  // sum is taken before rounding: 7.5 + 7.125 = 14.625 gives 14.62, and the record before the
  // period adds neither a day nor hours.
  EXPECT_THAT(out, HasSubstr("\n"s + kWorkStatistics + "\n" +
                             period_line("2026-01-01", "2026-03-15") + "\n" + days_worked(2) +
                             "\n" + total_hours("14.62") + "\n"));  // 14.625, ties to even
  EXPECT_EQ(messages.text(), "");
}

TEST_F(ReportOutputTest, TheTableByWeekCountsDaysWhileTheStatisticsCountAllDays) {
  // 9 March 2026 is the Monday of ISO week 11, so the first two records share that week with 4 +
  // 4.5 = 8.50 hours, and 2 March falls in week 10.
  transport.script("GET", "/actualshifts/past/2026-03-15", reply_ok(R"([
    {"Date": "2026-03-09T08:00:00", "ActualShiftHours": 4},
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 4.5},
    {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 1}])"));
  run(output.console(), ReportFormat::table, Grouping::week);
  const std::string out = output.text();
  EXPECT_THAT(out, HasSubstr(kWeeklyTitle));
  EXPECT_THAT(out, HasSubstr("2026-W11"));
  EXPECT_THAT(out, HasSubstr("8.50"));
  EXPECT_LT(out.find("2026-W11"), out.find("2026-W10"));
  // Three days worked, not two: the statistics count days even when the table's rows are weeks.
  EXPECT_THAT(out, HasSubstr(days_worked(3) + "\n"));
}

TEST_F(ReportOutputTest, NoCallDeliveringIsNothingRetrievedAndEmptyListsAnEmptyReport) {
  struct Case {
    const char* name;
    HttpResult chunks;  // every chunk's answer; the period call answers []
    ExitStatus status;
    std::string csv;
    std::string json_rows;              // "" for no JSON at all
    std::vector<std::string> messages;  // how each starts; none for not checked
  };
  // The chunks alone decide between the first case and the others, since the period call delivers
  // an empty list in each. An answer of "{}" comes with a good HTTP status but is no list, so it
  // counts as not retrieved.
  const Case cases[] = {
      {.name = "empty lists",
       .chunks = reply_ok("[]"),
       .status = ExitStatus::ok,
       .csv = "date,hours,details\n",
       .json_rows = "[]",
       .messages = {kNoRecords}},
      {.name = "503 everywhere",
       .chunks = reply(503),
       .status = ExitStatus::nothing_retrieved,
       .csv = "",
       .json_rows = "",
       .messages = {failed_chunk("2026-03-15"), failed_chunk("2026-01-14"), kNothingCame}},
      {.name = "objects, not lists",
       .chunks = reply_ok("{}"),
       .status = ExitStatus::nothing_retrieved,
       .csv = "",
       .json_rows = "",
       .messages = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda refers to `c`, an element of `cases`, which outlives the loop. Each pass replaces
    // the fallback answer of the pass before.
    transport.otherwise(by_chunk_date([&c](const std::string&) { return c.chunks; }));
    for (ReportFormat format : {ReportFormat::csv, ReportFormat::json, ReportFormat::table}) {
      CapturedConsole out;
      CapturedConsole notes;
      EXPECT_EQ(run_noting(out.console(), notes.console(), format), c.status);
      // An empty list means the lines are not compared one by one; the last line is still checked
      // below.
      if (!c.messages.empty()) expect_lines_starting(notes.lines(), c.messages);
      // Calling back() on an empty vector is undefined, so the test stops here if no message came.
      ASSERT_FALSE(notes.lines().empty());
      EXPECT_THAT(notes.lines().back(),
                  StartsWith(c.status == ExitStatus::ok ? kNoRecords : kNothingCame));
      if (format == ReportFormat::csv) {
        // An empty report still has its header line, while a report with nothing retrieved writes
        // no byte at all. A script reading the output can tell the two apart.
        EXPECT_EQ(out.text(), c.csv);
      } else if (format == ReportFormat::table || c.json_rows.empty()) {
        // The table has no empty form: with no records the note among the messages says it all.
        EXPECT_EQ(out.text(), "");
      } else {
        const auto report = parse_json(out.text()).value;
        ASSERT_TRUE(report.has_value()) << out.text();
        EXPECT_EQ(report->at("rows").dump(), c.json_rows);
        // True although there are no rows: complete speaks of the calls that were answered, not of
        // records found.
        EXPECT_EQ(report->at("complete"), true);
      }
    }
  }
}

TEST_F(ReportOutputTest, AGapShowsInEveryFormatAndInTheStatus) {
  transport.script("GET", "/actualshifts/past/2026-03-15", reply_ok(kRecords));
  struct Case {
    const char* name;
    HttpResult chunk;  // of 2026-01-14
    ExitStatus status;
  };
  const Case cases[] = {
      {.name = "whole", .chunk = reply_ok("[]"), .status = ExitStatus::ok},
      {.name = "a gap", .chunk = reply(503), .status = ExitStatus::incomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool whole = c.status == ExitStatus::ok;
    // Replaces the answer for this chunk alone; the records of the later chunk stay scripted from
    // before the loop.
    transport.script("GET", "/actualshifts/past/2026-01-14", c.chunk);
    CapturedConsole csv;
    CapturedConsole json;
    CapturedConsole table;
    CapturedConsole notes;
    // Only this run's messages go to `notes`. The JSON and table runs use the fixture's console,
    // so the failed chunk is expected once below.
    EXPECT_EQ(run_noting(csv.console(), notes.console(), ReportFormat::csv), c.status);
    EXPECT_EQ(run(json.console(), ReportFormat::json), c.status);
    EXPECT_EQ(run(table.console(), ReportFormat::table), c.status);
    // CSV keeps its rows and nothing else.
    EXPECT_EQ(csv.text(),
              "date,hours,details\n"
              "2026-03-10,7.50,\"Desk, \"\"A\"\"\"\n"
              "2026-03-02,7.12,Worked\n");
    const auto report = parse_json(json.text()).value;
    ASSERT_TRUE(report.has_value()) << json.text();
    EXPECT_EQ(report->at("complete"), whole);
    // The chunk is named by its last day: the one of 2026-01-14 covers 2026-01-01 up to that date,
    // the start of the period.
    EXPECT_EQ(report->at("failed"),
              whole ? Json::array()
                    : *parse_json(R"([{"date": "2026-01-14", "reason": "HTTP 503",
                                       "from": "2026-01-01", "to": "2026-01-14"}])")
                           .value);
    EXPECT_EQ(report->at("rows").size(), 2u);
    EXPECT_EQ(report->at("period")["zone"], "Europe/Berlin");
    // Three calls are the two chunks and the period call. An empty FailedChunk will do, as the
    // expected line rests on how many calls failed and not on which.
    const std::string gap =
        plain_line(*incomplete_line({.calls = 3, .failed = {FailedChunk{}}})) + "\n";
    if (whole) {
      EXPECT_THAT(table.text(), EndsWith(total_hours("14.62") + "\n"));
      EXPECT_EQ(notes.text(), "");
    } else {
      // A table is read by people, so the gap is told at its end too, below the totals that lack
      // those hours.
      EXPECT_THAT(table.text(), EndsWith(total_hours("14.62") + "\n" + gap));
      expect_lines_starting(notes.lines(), {failed_chunk("2026-01-14")});
    }
  }
}

TEST_F(ReportOutputTest, RecordsLeftOutUndatedAreCountedAmongTheMessages) {
  // One record has a usable date. The other three do not count as dated: a negative /Date()/
  // number, an hour of 24, and a check-in time with a small z. Each would add a row or hours if it
  // were let in.
  transport.script("GET", "/actualshifts/past/2026-03-15", reply_ok(R"([
    {"Date": "2026-03-02", "Hours": 1}, {"Date": "/Date(-86400000)/", "Hours": 8},
    {"Date": "2026-03-03T24:00:00", "Hours": 8}, {"CheckInTime": "2026-03-04T08:00:00z"}])"));
  for (ReportFormat format : {ReportFormat::csv, ReportFormat::json, ReportFormat::table}) {
    CapturedConsole out;
    CapturedConsole notes;
    // Leaving records out does not change the status; the count among the messages is what tells
    // of it.
    EXPECT_EQ(run_noting(out.console(), notes.console(), format), ExitStatus::ok);
    EXPECT_EQ(notes.text(), plain_line(*undated_line(3)) + "\n");
    // A word of the note's own text, so finding it here would mean that the note had leaked into
    // the data.
    EXPECT_THAT(out.text(), Not(HasSubstr("readable")));
    if (format == ReportFormat::json) {
      // JSON has a field for the count, so a program can see it without reading the messages.
      EXPECT_EQ(parse_json(out.text()).value->at("undated"), 3);
    }
  }
}

TEST_F(ReportOutputTest, SecretsInTheServicesTextShowHiddenInEveryFormat) {
  // token-abc is the session's token and pw-Secret-42 the password. The third record has them as
  // keys of an object where a text is expected, so hiding has to cover text made from other JSON
  // values as well.
  transport.script("GET", "/actualshifts/past/2026-03-15", reply_ok(R"([
    {"Date": "2026-03-02", "Hours": 1, "ActualShiftText": "key token-abc here"},
    {"Date": "2026-03-03", "Hours": 1, "ActivityName": "pw-Secret-42"},
    {"Date": "2026-03-04", "Hours": 1, "ActualShiftText": {"token-abc": 1, "pw-Secret-42": 2}}])"));
  for (ReportFormat format : {ReportFormat::csv, ReportFormat::json, ReportFormat::table}) {
    CapturedConsole out;
    EXPECT_EQ(run(out.console(), format), ExitStatus::ok);
    // Shows that the text was replaced; without this, a report that dropped the records would pass
    // the two checks below.
    EXPECT_THAT(out.text(), HasSubstr("[hidden]"));
    EXPECT_EQ(out.text().find("token-abc"), std::string::npos) << out.text();
    EXPECT_EQ(out.text().find(kSecret), std::string::npos) << out.text();
  }
}

TEST_F(ReportOutputTest, NoWorkedDayIsAnEmptyReportWithTheNoteAsAMessage) {
  // The shift is dated five days after the period's end, so records do arrive but none of them
  // counts.
  transport.script("GET", "/actualshifts/past/2026-03-15",
                   reply_ok(R"([{"Date": "2026-03-20T08:00:00", "ActualShiftHours": 8}])"));
  EXPECT_EQ(run(output.console(), ReportFormat::csv, Grouping::month), ExitStatus::ok);
  // The period's months with no work in them.
  EXPECT_EQ(output.text(),
            "month,from,to,hours,days\n"
            "2026-03,2026-03-01,2026-03-15,0.00,0\n"
            "2026-02,2026-02-01,2026-02-28,0.00,0\n"
            "2026-01,2026-01-01,2026-01-31,0.00,0\n");
  // Checked before the table run below, which adds its messages to the same console.
  expect_lines_starting(messages.lines(), {kNoRecords});
  CapturedConsole table;
  EXPECT_EQ(run(table.console(), ReportFormat::table), ExitStatus::ok);
  EXPECT_EQ(table.text(), "");
}

// With a contract, a period without work still owes its hours: the table shows the days that
// expected them, and the absence read from the records is credited.
TEST_F(ReportOutputTest, WithExpectAPeriodWithoutWorkShowsWhatItOwes) {
  transport.script("GET", "/actualshifts/past/2026-03-06", reply_ok(R"([
    {"Date": "2026-03-03T00:00:00", "IsAbsent": true, "ActivityName": "Vacation"}])"));
  // Built by hand because run_noting has no way to pass a contract or a day for today.
  ServiceSession session(transport, {.base_url = std::string(kScriptedBase)}, messages.console(),
                         ConsoleReporter::SignInWords::menu, {.session_token = "token-abc"});
  // Monday 2 to Friday 6 March, with 5 March as today. The 2nd, 4th and 5th owe 8 hours each; the
  // 3rd is an absence and the 6th is still ahead. That makes 3 * 8 = 24.00 expected and a balance
  // of 0 - 24 = -24.00.
  const ReportCommandRequest request{.period = custom_period(2026y / 3 / 2, 2026y / 3 / 6),
                                     .format = ReportFormat::table,
                                     .order = RowOrder::oldest_first,
                                     .now = kNow,
                                     .expect = Contract{.hours = {8, ContractUnit::day}},
                                     .today = 2026y / 3 / 5};
  EXPECT_EQ(
      print_report_command_output(session, request, kSecret, messages.console(), output.console()),
      ExitStatus::ok);
  const std::string out = output.text();
  // Cut before the statistics, whose period line holds 2026-03-06 itself and would upset the
  // search for that date below.
  const std::string table = out.substr(0, out.find("Work Statistics:"));
  EXPECT_LT(table.find("2026-03-02"), table.find("2026-03-04"));
  EXPECT_LT(table.find("2026-03-04"), table.find("2026-03-05"));
  EXPECT_EQ(table.find("2026-03-03"), std::string::npos);  // absent: credited
  EXPECT_EQ(table.find("2026-03-06"), std::string::npos);  // after today
  EXPECT_THAT(out, HasSubstr(days_worked(0) + "\n" + total_hours("0.00") + "\n" +
                             expected_hours("24.00") + "\n" + balance("-24.00") + "\n"));
  expect_lines_starting(messages.lines(), {kNoRecords});
}

TEST_F(ReportOutputTest, OnATerminalControlCharactersAreShownNotObeyed) {
  // JSON decodes these escapes to real control characters: ESC, and U+009B, which some terminals
  // take for ESC followed by a bracket. In UTF-8 the second is the bytes C2 9B.
  transport.script("GET", "/actualshifts/past/2026-03-15", reply_ok(R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 1, "ActualShiftText": "\u001b[2Jgone\u009b"}])"));
  CapturedConsole terminal(/*color=*/false, /*terminal=*/true);
  run(terminal.console(), ReportFormat::csv);
  EXPECT_EQ(terminal.text(), "date,hours,details\n2026-03-10,1.00,\\x1b[2Jgone\\u009b\n");
  // To a file the same text goes out exactly.
  run(output.console(), ReportFormat::csv);
  EXPECT_EQ(output.text(), "date,hours,details\n2026-03-10,1.00,\x1b[2Jgone\xc2\x9b\n");
  CapturedConsole json_terminal(/*color=*/false, /*terminal=*/true);
  run(json_terminal.console(), ReportFormat::json);
  // A raw literal, so the backslashes are expected in the output: JSON escapes both characters
  // itself, and the terminal form must not escape them a second time.
  EXPECT_THAT(json_terminal.text(), HasSubstr(R"("details": "\u001b[2Jgone\u009b")"));
  EXPECT_THAT(json_terminal.text(), Not(HasSubstr("\xc2\x9b")));
}

}  // namespace
}  // namespace korvani
