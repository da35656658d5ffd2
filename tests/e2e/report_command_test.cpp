// End-to-end runs of `korvani report`, `--help` and `--version` against the local fake
// service: exit statuses, and the report alone on standard output.

#include "app/commands/report_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/process/password_line.h"
#include "support/end_to_end.h"
#include "support/matchers.h"
#include "support/messages.h"
#include "support/no_secrets.h"
#include "support/pty_session.h"
#include "support/service_fixtures.h"
#include "support/silent_server.h"
#include "util/calendar.h"
#include "util/version.h"

namespace korvani {
namespace {

using namespace test;
using namespace test::message;
using namespace std::string_literals;

// 2026-01-01 to 2026-03-15: chunks at 2026-03-15 and 2026-01-14, then the period call.
const std::vector<std::string> kRange = {"--from", "2026-01-01", "--to", "2026-03-15"};

// The lines of `text`, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  // A final line end adds no empty line: "a\n" and "a" both give one line, and an empty text gives
  // none. Callers that index the result or take its last line therefore check its size first.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The messages are worded where they are made; here only their status and their stream.
class ReportModeTest : public ::testing::Test {
 protected:
  // The sign-in is accepted and unscripted calls have a fallback before a test body runs, so a
  // test scripts just the calls it is about. Tests of a failed sign-in replace both.
  void SetUp() override {
    accept_sign_in(service);
    // Calls that a test does not script deliver no records, without failing.
    service.otherwise(always(no_records()));
  }

  // Each call builds a new map, so a test can set or erase variables in its copy without changing
  // the environment of a later run.
  std::map<std::string, std::string> env() const { return service_env(service); }

  // Takes the arguments without the program name, which is put in front here. Tests that need
  // another standard output or a terminal can't use this and build the whole argument list,
  // KORVANI_BINARY included.
  ProgramResult run(std::vector<std::string> args, std::map<std::string, std::string> environment,
                    std::string input = {}) {
    args.insert(args.begin(), KORVANI_BINARY);
    return run_korvani(
        {.args = args, .env = std::move(environment), .input = std::move(input), .cwd = folder});
  }

  // For runs with the unchanged service environment; a test that alters a variable calls run() and
  // names "report" itself.
  ProgramResult report(std::vector<std::string> options) {
    options.insert(options.begin(), "report");
    return run(std::move(options), env());
  }

  // GoogleTest builds a new fixture object for each TEST_F, so scripts and recorded requests don't
  // carry over between tests. Within one test they do, which is why some loops clear the requests.
  FakeService service;
  const std::string folder = fresh_folder("report-mode");
};

// The message, then the hint, in two lines; after `report` the hint points at the report's
// help.
TEST_F(ReportModeTest, UsageErrorsEndWithStatusTwoAndSendNothing) {
  // A case that leaves out `help` expects the hint for the report's own help, so the cases that
  // fail before or outside `report` have to set it.
  struct Case {
    std::vector<std::string> args;
    std::string part;  // of the message, telling which it is
    std::string help = "'korvani report --help'";
  };
  // Each list isolates one mistake. With "Last-Month" the message must quote "xml", so the
  // capitals in the period are not what is refused. The pair 0001-01-01 and 9999-12-31 holds real
  // dates in the right order, which leaves its length as the complaint. "mon-fry" must quote just
  // "fry", the half that can't be read.
  const Case cases[] = {
      {.args = {"--period", "last-30"},
       .part = "--period is an option of the report",
       .help = "'korvani --help'"},
      {.args = {"help", "foo"}, .part = "Unknown command: foo", .help = "'korvani --help'"},
      {.args = {"report", "--year", "9999"}, .part = "9999 is in the future"},
      {.args = {"report", "-p", "Last-Month", "-f", "xml"}, .part = "\"xml\""},
      {.args = {"report", "--period", "last-30", "--from", "2026-01-01", "--to", "2026-01-02"},
       .part = "Give one period"},
      {.args = {"report", "--from", "2026-02-30", "--to", "2026-03-01"}, .part = kNotADate},
      {.args = {"report", "--from=2026-03-02", "--to=2026-03-01"}, .part = kStartAfterEnd},
      {.args = {"report", "--from", "0001-01-01", "--to", "9999-12-31"}, .part = kPeriodTooLong},
      {.args = {"report", "--period", "last-30", "--format", "xml"}, .part = "\"xml\""},
      {.args = {"report", "-p", "last-30", "--expect", "40h"}, .part = "\"40h\""},
      {.args = {"report", "-p", "last-30", "--expect", "8/month"}, .part = "\"8/month\""},
      {.args = {"report", "-p", "last-30", "--expect", "40", "--workdays", "mon-fry"},
       .part = "\"fry\""},
      {.args = {"report", "-p", "last-30", "--workdays", "mon-thu"}, .part = "--expect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const ProgramResult result = run(c.args, env());
    EXPECT_EQ(result.status, 2);
    const auto lines = lines_of(result.err);
    // ASSERT rather than EXPECT, because the lines are indexed next. It leaves the test at once,
    // so the remaining cases are then not run.
    ASSERT_EQ(lines.size(), 2u) << result.err;
    EXPECT_THAT(lines[0], AllOf(StartsWith("korvani: "), HasSubstr(c.part)));
    EXPECT_THAT(lines[1], HasSubstr(c.help));
    EXPECT_EQ(result.out, "");
  }
  // Checked once after the loop, for all the cases together: a usage error is found before the
  // sign-in, so not even that request may have been sent.
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ReportModeTest, HelpAndVersionGoToStandardOutput) {
  const ProgramResult help = run({"--help"}, env());
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: korvani"));
  EXPECT_THAT(help.out, HasSubstr("--format table|csv|json"));
  EXPECT_EQ(help.err, "");
  // The short option is compared with the long one's whole output, so the two can't drift apart.
  EXPECT_EQ(run({"-h"}, env()).out, help.out);
  // The general help has to stay within 40 lines; details belong in the help of a command, to
  // which the next check expects a pointer.
  EXPECT_LE(lines_of(help.out).size(), 40u);
  EXPECT_THAT(help.out, HasSubstr("Run 'korvani help COMMAND' for more."));

  const ProgramResult report_help = run({"report", "--help"}, env());
  EXPECT_EQ(report_help.status, 0);
  EXPECT_THAT(report_help.out, StartsWith("Usage: korvani report [PERIOD] [OPTIONS]\n"));
  EXPECT_THAT(report_help.out, HasSubstr("--month YYYY-MM"));
  EXPECT_EQ(run({"report", "-h"}, env()).out, report_help.out);
  // The sections a user looks for, every variable a user may set, lines for 80 columns.
  for (const char* text :
       {"\nENVIRONMENT:\n", "\nEXIT STATUS:\n", "\nEXAMPLES:\n", "KORVANI_EMAIL",
        "KORVANI_PASSWORD\n", "KORVANI_PASSWORD_COMMAND", "KORVANI_BASE_URL", "KORVANI_PAGER",
        "SSL_CERT_FILE", "https_proxy", "NO_COLOR", "TERM", "LC_ALL", "LANG"}) {
    // The entries with line ends around them must stand as headings on their own line.
    // "KORVANI_PASSWORD\n" needs its line end too, as otherwise KORVANI_PASSWORD_COMMAND would
    // satisfy the check.
    EXPECT_THAT(report_help.out, HasSubstr(text));
  }
  // TZ and the status of a report with a gap each have an entry: the name, then what it means.
  EXPECT_THAT(lines_of(report_help.out), Contains(MatchesRegex(" +TZ +[^ ].*")));
  // MatchesRegex has to match the whole line, so a 4 somewhere inside a sentence doesn't count:
  // the line must begin with spaces, then the 4, then a text.
  EXPECT_THAT(lines_of(report_help.out), Contains(MatchesRegex(" +4 +[^ ].*")));
  for (const std::string& text : {help.out, report_help.out}) {
    std::istringstream lines(text);
    // size() counts bytes, which equals columns as long as the help is plain ASCII; a character of
    // several bytes would count more than once here.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }

  // The first element spells out the pair type, from which the loop's list type is deduced; the
  // second can then be a bare braced list. `help` and `help report` must print the same text as
  // the matching --help.
  for (const auto& [args, text] : {std::pair{std::vector<std::string>{"help"}, help.out},
                                   {{"help", "report"}, report_help.out}}) {
    const ProgramResult asked = run(args, env());
    EXPECT_EQ(asked.status, 0) << args.back();
    EXPECT_EQ(asked.out, text) << args.back();
    EXPECT_EQ(asked.err, "") << args.back();
  }

  // Built from the same version() that the library offers, so a new release needs no change here.
  const std::string version_line = "korvani " + std::string(korvani::version()) + "\n";
  // In the last list the option comes after `--period x`: asking for the version wins over running
  // the report, wherever it stands in these lists.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"-V"}, {"report", "--version"}, {"report", "--period", "x", "-V"}}) {
    const ProgramResult version = run(args, env());
    EXPECT_EQ(version.status, 0) << args.back();
    EXPECT_EQ(version.out, version_line) << args.back();
  }
  // Covers the help and version runs above alike: neither signs in or fetches anything.
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ReportModeTest, CsvGoesToStandardOutputAloneWhenAChunkFails) {
  // The text holds a comma and quotes, so the CSV field must be wrapped in quotes with the inner
  // ones doubled: Desk, "A" becomes "Desk, ""A""". The second record has no text and is expected
  // as "Worked".
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5, "ActualShiftText": "Desk, \"A\""},
    {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 7.125}])"});
  // The older chunk gets no answer at all, which leaves a gap in the report while the newer chunk
  // still delivers its rows.
  service.script("GET", "/actualshifts/past/2026-01-14", Answer{.drop = true});
  std::vector<std::string> options = kRange;
  options.insert(options.end(), {"--format", "csv"});
  const ProgramResult result = report(options);
  EXPECT_EQ(result.status, 4);  // printed, but with a gap
  // The whole output is compared, so a warning that strayed onto standard output would fail the
  // test. Hours have two decimals, and 7.125 is expected as 7.12, not 7.13.
  EXPECT_EQ(result.out,
            "date,hours,details\n"
            "2026-03-10,7.50,\"Desk, \"\"A\"\"\"\n"
            "2026-03-02,7.12,Worked\n");
  EXPECT_THAT(result.err, HasSubstr(failed_chunk("2026-01-14")));
  EXPECT_THAT(result.err, Not(HasSubstr("Welcome")));
  // The period call is still made, and made last, after a chunk has failed.
  EXPECT_EQ(service.targets().back(), "/shifts/period/2026-01-01/2026-03-15");
}

// Off a terminal the chart is 80 columns wide; its bars are eighth blocks in a UTF-8 locale, '#'
// in any other (the table's rule for its borders) and in a file of --output.
TEST_F(ReportModeTest, TheChartsBarsFollowTheLocaleAndTheOutput) {
  // One run for each way to choose the bar: by a UTF-8 locale, by a plain one, and by writing to a
  // file, which gives '#' even though the locale is UTF-8.
  struct Case {
    const char* lang;
    bool to_file;
    const char* bar;  // the longest bar's first cell
  };
  const Case cases[] = {{"C.UTF-8", false, "█"}, {"C", false, "#"}, {"C.UTF-8", true, "#"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + (c.to_file ? " to a file" : ""));
    service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
      {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5},
      {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 7.125}])"});
    std::vector<std::string> options = {"report", "--format", "chart", "--hours", "hm"};
    options.insert(options.end(), kRange.begin(), kRange.end());
    const std::string file = folder + "/chart.txt";
    // With -o the chart goes to the file and standard output must stay empty; the checks that
    // follow then work on the file's content instead.
    if (c.to_file) options.insert(options.end(), {"-o", file});
    auto environment = env();
    environment["LANG"] = c.lang;
    environment["NO_COLOR"] = "";
    const ProgramResult result = run(options, environment);
    EXPECT_EQ(result.status, 0) << result.err;
    std::string out = result.out;
    if (c.to_file) {
      std::ifstream in(file);
      out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      EXPECT_EQ(result.out, "");
    }
    // The width check below counts characters, not bytes. In UTF-8 a continuation byte has the
    // form 10xxxxxx, so masking it with 0xC0 gives 0x80 and it is skipped; a full block, E2 96 88,
    // therefore counts as one cell although it has three bytes.
    const std::vector<std::string> lines = lines_of(out);
    ASSERT_GE(lines.size(), 3u) << out;
    EXPECT_EQ(lines[0], "Worked Hours by Day");
    EXPECT_THAT(lines[1], StartsWith(std::string("Tue 2026-03-10 ") + c.bar));
    // 7.5 hours under `--hours hm` are 7 hours 30 minutes.
    EXPECT_THAT(lines[1], EndsWith(" 7:30"));
    // Every character drawn takes one cell: count the first bytes of the UTF-8 sequences.
    EXPECT_EQ(
        std::count_if(lines[2].begin(), lines[2].end(), [](char b) { return (b & 0xC0) != 0x80; }),
        80);
    // 7.5 + 7.125 = 14.625 hours, that is 14 hours and 37.5 minutes, which rounds to 14:38. Adding
    // up days already cut to 7:30 and 7:07 would give 14:37.
    EXPECT_THAT(out, HasSubstr(" - Total Hours: 14:38\n"));
  }
}

TEST_F(ReportModeTest, JsonByMonthIsOneObjectOnStandardOutput) {
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5},
    {"Date": "2026-02-02T08:00:00", "ActualShiftHours": 2}])"});
  std::vector<std::string> options = kRange;
  // The options are written with '=' here, where other tests pass the value as an argument of its
  // own; both spellings have to work.
  options.insert(options.end(), {"--format=json", "--by=month"});
  const ProgramResult result = report(options);
  EXPECT_EQ(result.status, 0);
  const auto json = parse_json(result.out).value;
  ASSERT_TRUE(json.has_value()) << result.out;
  EXPECT_EQ((*json)["by"], "month");
  // Without --order the newest month comes first, so March is row 0 and February row 1.
  EXPECT_EQ((*json)["rows"][0]["month"], "2026-03");
  EXPECT_EQ((*json)["rows"][1]["month"], "2026-02");
  EXPECT_EQ((*json)["days_worked"], 2);
  EXPECT_EQ(result.err, "");
}

// Why a chunk failed is worded in the client's tests, the line that says it in
// console_reporter_test.cpp.
TEST_F(ReportModeTest, AReportWithAFailedChunkIsStatusFourAndSaysWhy) {
  // `answers` is a list because a call can be made a second time after a 401; the cases with two
  // entries script both answers.
  struct Case {
    const char* name;
    std::vector<Answer> answers;  // of the chunk at 2026-01-14
    int status;                   // 4: one line on standard error says so
  };
  const Answer unauthorized{.status = 401};
  const std::vector<Case> cases = {
      {.name = "records", .answers = {no_records()}, .status = 0},
      {.name = "429", .answers = {Answer{.status = 429}}, .status = 4},
      {.name = "503", .answers = {Answer{.status = 503}}, .status = 4},
      {.name = "401 twice", .answers = {unauthorized, unauthorized}, .status = 4},
      {.name = "401, then 500", .answers = {unauthorized, Answer{.status = 500}}, .status = 4},
      {.name = "a JSON object", .answers = {Answer{.body = R"({"error":"busy"})"}}, .status = 4},
      {.name = "no answer", .answers = {Answer{.drop = true}}, .status = 4},
  };
  // Scripted once, before the loop: this chunk delivers its one day in each case, so the cases
  // differ only in the other chunk.
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5}])"});
  std::vector<std::string> csv = kRange;
  csv.insert(csv.end(), {"--format", "csv"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.script("GET", "/actualshifts/past/2026-01-14", c.answers);
    const ProgramResult result = report(csv);
    EXPECT_EQ(result.status, c.status);
    // The same output is expected whether or not the older chunk failed; the gap shows in the
    // status and on standard error, not in the CSV.
    EXPECT_EQ(result.out, "date,hours,details\n2026-03-10,7.50,Worked\n");
    if (c.status == 0) {
      EXPECT_EQ(result.err, "");
    } else {
      const auto lines = lines_of(result.err);
      // Exactly one line, also for the cases with two answers: a call that is repeated and fails
      // again must not be reported twice.
      ASSERT_EQ(lines.size(), 1u) << result.err;
      EXPECT_THAT(lines[0], StartsWith(failed_chunk("2026-01-14")));
    }
  }
  // Every chunk failed and the period call gave nothing: nothing retrieved, status 3.
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.status = 503});
  service.script("GET", "/actualshifts/past/2026-01-14", Answer{.status = 503});
  // The period call falls back to the answer without records from SetUp. With neither chunk
  // delivered that is status 3, not the 4 of a report with a gap.
  EXPECT_EQ(report(csv).status, 3);
}

TEST_F(ReportModeTest, AReportThatCannotBeWrittenIsStatusFive) {
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5}])"});
  // Writing to /dev/full on Linux fails with ENOSPC, whose system text is "No space left on
  // device". That makes a full disk testable without filling one.
  const std::string full = cannot_write("the report") + "No space left on device\n";
  for (const char* format : {"table", "csv", "json"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> args = {KORVANI_BINARY, "report", "--format", format};
    args.insert(args.end(), kRange.begin(), kRange.end());
    // Calls run_korvani directly because run() has no parameter for the path of standard output.
    const ProgramResult result =
        run_korvani({.args = args, .env = env(), .stdout_path = "/dev/full", .cwd = folder});
    EXPECT_EQ(result.status, 5);
    EXPECT_EQ(result.err, full);
  }
  // The menu program's output, and --help, into a full device.
  const ProgramResult menu =
      run_korvani({.env = env(), .input = "3\n", .stdout_path = "/dev/full", .cwd = folder});
  // The menu program, started without arguments and fed its choice on standard input, must end
  // with the same status and message as the `report` command.
  EXPECT_EQ(menu.status, 5);
  EXPECT_EQ(menu.err, full);
  // Runs without the service's environment, since help needs no credentials.
  const ProgramResult help =
      run_korvani({.args = {KORVANI_BINARY, "--help"}, .stdout_path = "/dev/full", .cwd = folder});
  EXPECT_EQ(help.status, 5);
}

TEST_F(ReportModeTest, AFailedSignInSaysWhetherTheServiceRefusedOrCouldNotBeReached) {
  // Refused: a 401 ends the sign-in, even after a 500 at the first address.
  service.otherwise(always(Answer{.status = 404}));
  // The two addresses are tried in this order. The 500 at the first lets the search go on, and the
  // 401 at the second is a definite refusal that ends it.
  service.script("POST", "/login/application", Answer{.status = 500});
  service.script("POST", "/Login", Answer{.status = 401});
  ProgramResult result = report(kRange);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(lines_of(result.err),
              ElementsAre(AllOf(StartsWith("korvani: "), HasSubstr("(401)"))));
  // The exact list also shows that nothing was requested after the refusal, neither another
  // sign-in address nor the shifts.
  EXPECT_EQ(service.targets(), (std::vector<std::string>{"/login/application", "/Login"}));

  // 404 at every address: this deployment takes no sign-in where it was looked for.
  service.script("POST", "/login/application", Answer{.status = 404});
  // Together with the 404 fallback set at the start of this test, no address is left that takes a
  // sign-in.
  service.script("POST", "/Login", Answer{.status = 404});
  result = report(kRange);
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(lines_of(result.err),
              ElementsAre(AllOf(StartsWith("korvani: "), HasSubstr("(404)"))));

  // Not reached: nothing listens, or the certificate cannot be trusted.
  std::string closed;
  {
    // The server gives a port that was really free to use; it is destroyed at the end of this
    // block, so when the program connects nothing listens there any more.
    SilentServer gone;
    closed = "https://127.0.0.1:" + std::to_string(gone.port());
  }
  // This service does answer, but with a self-signed certificate, so the connection fails at the
  // TLS check and must be reported like an address that can't be reached.
  FakeService untrusted({.cert = CertKind::self_signed});
  for (const std::string& address : {closed, untrusted.base_url()}) {
    SCOPED_TRACE(address);
    auto environment = env();
    environment["KORVANI_BASE_URL"] = address;
    std::vector<std::string> args = {"report"};
    args.insert(args.end(), kRange.begin(), kRange.end());
    result = run(args, environment);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The address, then why it gave no answer.
    EXPECT_THAT(lines_of(result.err),
                ElementsAre(AllOf(StartsWith("korvani: "), HasSubstr("reach " + address + ": "),
                                  Not(EndsWith(": ")))));
  }
}

TEST_F(ReportModeTest, NothingRetrievedIsStatusThreeAndAnEmptyReportIsStatusZero) {
  const std::string no_work = kNoRecords;
  // `records` also picks the kind of answer: an empty string stands for a failing service, whereas
  // "[]" is a successful answer with no shifts.
  struct Case {
    const char* name;
    std::string records;  // the chunk at 2026-03-15 answers them; "" for a 503
    int status;
    std::string csv;
    std::string err;  // a part of the last line on standard error
  };
  // The second case delivers a shift on 2026-03-20, after the period's last day, 2026-03-15. It
  // has to be filtered out and count as no work, not as a failure.
  const Case cases[] = {
      // The service answered every call: there was just no work.
      {.name = "empty lists",
       .records = "[]",
       .status = 0,
       .csv = "date,hours,details\n",
       .err = no_work},
      {.name = "no day in the period",
       .records = R"([{"Date": "2026-03-20T08:00:00", "ActualShiftHours": 8}])",
       .status = 0,
       .csv = "date,hours,details\n",
       .err = no_work},
      // No call delivered.
      {.name = "every chunk failed", .records = "", .status = 3, .csv = "", .err = kNothingCame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.script("GET", "/actualshifts/past/2026-03-15",
                   c.records.empty() ? Answer{.status = 503} : Answer{.body = c.records});
    // The other chunk fails too when the first does.
    service.script("GET", "/actualshifts/past/2026-01-14",
                   c.records.empty() ? Answer{.status = 503} : Answer{.body = "[]"});
    for (const char* format : {"csv", "json", "table"}) {
      SCOPED_TRACE(format);
      std::vector<std::string> options = kRange;
      options.insert(options.end(), {"--format", format});
      const ProgramResult result = report(options);
      EXPECT_EQ(result.status, c.status);
      // Guards the back() on the next line, which is undefined on an empty vector.
      ASSERT_FALSE(lines_of(result.err).empty());
      EXPECT_THAT(lines_of(result.err).back(), HasSubstr(c.err));
      // The notice belongs to standard error in each format; on standard output it would spoil CSV
      // or JSON that a program reads.
      EXPECT_THAT(result.out, Not(HasSubstr(c.err)));
      // Comparing a const char* with == would compare addresses; the string_view compares the
      // characters.
      const std::string_view kind = format;
      // An empty report looks different in each format: CSV keeps its header, JSON is a full
      // object with no rows and "complete" true, and a table prints nothing. With status 3 none of
      // them prints anything.
      if (kind == "csv") {
        EXPECT_EQ(result.out, c.csv);
      } else if (kind == "table" || c.status == 3) {
        EXPECT_EQ(result.out, "");
      } else {
        const auto json = parse_json(result.out).value;
        ASSERT_TRUE(json.has_value()) << result.out;
        EXPECT_EQ(json->at("rows"), Json::array());
        EXPECT_EQ(json->at("complete"), true);
      }
    }
  }
}

// The C library counts in UTC when it cannot read TZ: the report must not claim the zone.
TEST_F(ReportModeTest, ATzNamingNoZoneIsSaidAndTheReportNamesUtc) {
  // Two ways to name no zone: a misspelt name, and a path to a file that exists but doesn't hold
  // time zone data.
  const std::string not_a_zone = fresh_folder("tz-file") + "passwd";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the program can look at the file.
  std::ofstream(not_a_zone) << "root:x:0:0:root:/root:/bin/sh\n";
  for (const std::string& tz : {std::string("America/New_Yrok"), not_a_zone}) {
    SCOPED_TRACE(tz);
    auto environment = env();
    environment["TZ"] = tz;
    std::vector<std::string> args = {"report", "--format", "json"};
    args.insert(args.end(), kRange.begin(), kRange.end());
    const ProgramResult result = run(args, environment);
    EXPECT_EQ(result.status, 0);
    const auto json = parse_json(result.out).value;
    ASSERT_TRUE(json.has_value()) << result.out;
    // The run still succeeds, but the zone in the report must be the one the dates were really
    // counted in, not the text of TZ.
    EXPECT_EQ(json->at("period")["zone"], "UTC");
    // Worded in time_zone_test.cpp.
    EXPECT_THAT(lines_of(result.err),
                Contains(AllOf(StartsWith("korvani: "), HasSubstr("TZ=" + tz + " "))));
  }
}

TEST_F(ReportModeTest, JsonNamesTheTimeZoneAndAGapInTheReport) {
  // The second record's date is -86400000 milliseconds from 1970-01-01, one day before it. It is
  // expected to count as undated: left out of the rows but not silently.
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5}, {"Date": "/Date(-86400000)/"}])"});
  service.script("GET", "/actualshifts/past/2026-01-14", Answer{.status = 503});
  auto environment = env();
  environment["TZ"] = "Europe/Berlin";
  std::vector<std::string> args = {"report", "--format", "json"};
  args.insert(args.end(), kRange.begin(), kRange.end());
  const ProgramResult result = run(args, environment);
  EXPECT_EQ(result.status, 4);
  const auto json = parse_json(result.out).value;
  ASSERT_TRUE(json.has_value()) << result.out;
  EXPECT_EQ(json->at("period")["zone"], "Europe/Berlin");
  EXPECT_EQ(json->at("complete"), false);
  EXPECT_EQ(json->at("failed")[0]["date"], "2026-01-14");
  EXPECT_EQ(json->at("failed")[0]["reason"], "HTTP 503");
  EXPECT_EQ(json->at("undated"), 1);
  // ElementsAre fixes both the number and the order of the lines: first the failed chunk, then the
  // count of undated records.
  EXPECT_THAT(lines_of(result.err),
              ElementsAre(StartsWith(failed_chunk("2026-01-14")), undated_left_out(1)));
  // The table says it under its statistics.
  args[2] = "table";
  const ProgramResult table = run(args, environment);
  EXPECT_EQ(table.status, 4);
  ASSERT_FALSE(lines_of(table.out).empty());
  // The 3 calls are the two chunks and the period call; the sign-in is not counted.
  EXPECT_THAT(lines_of(table.out).back(), HasSubstr("1 of 3 calls failed"));
  // As the table already says it on standard output, standard error must not repeat it.
  EXPECT_THAT(lines_of(table.err), Not(Contains(HasSubstr("calls failed"))));
}

TEST_F(ReportModeTest, WeeksRunOldestFirstWhenAskedWithTheWeeksWithoutWork) {
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 7.5},
    {"Date": "2026-02-26T08:00:00", "ActualShiftHours": 6}])"});
  std::vector<std::string> options = kRange;
  options.insert(options.end(), {"--by", "week", "--order", "oldest", "--format", "csv"});
  const ProgramResult result = report(options);
  EXPECT_EQ(result.status, 0);
  // 2026-W01 (from Thursday 1 January) to 2026-W11, 2026-W10 without work.
  const std::vector<std::string> lines = lines_of(result.out);
  // One header and eleven weeks, so the index of a line equals its week number. Weeks without
  // shifts are listed as well; otherwise there would be three lines.
  ASSERT_EQ(lines.size(), 12u) << result.out;
  EXPECT_EQ(lines[0], "week,from,to,hours,days");
  // ISO week 1 of 2026 begins on Monday 2025-12-29, but the row starts on 2026-01-01 because weeks
  // are cut to the period asked for.
  EXPECT_EQ(lines[1], "2026-W01,2026-01-01,2026-01-04,0.00,0");
  EXPECT_EQ(lines[9], "2026-W09,2026-02-23,2026-03-01,6.00,1");
  EXPECT_EQ(lines[10], "2026-W10,2026-03-02,2026-03-08,0.00,0");
  EXPECT_EQ(lines[11], "2026-W11,2026-03-09,2026-03-15,7.50,1");
}

// Two weeks in the past: the first with an absence on its Wednesday, so it expects four days.
TEST_F(ReportModeTest, ExpectWeighsEachWeekAgainstTheContractAndCreditsAbsences) {
  // The absence on 2026-03-04 carries no hours. It lowers what its week expects and must not count
  // as a day worked.
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-02T08:00:00", "ActualShiftHours": 7.5},
    {"Date": "2026-03-03T08:00:00", "ActualShiftHours": 8},
    {"Date": "2026-03-04T00:00:00", "IsAbsent": true, "ActivityName": "Vacation"},
    {"Date": "2026-03-09T08:00:00", "ActualShiftHours": 8},
    {"Date": "2026-03-10T08:00:00", "ActualShiftHours": 9.5},
    {"Date": "2026-03-11T08:00:00", "ActualShiftHours": 8},
    {"Date": "2026-03-12T08:00:00", "ActualShiftHours": 8},
    {"Date": "2026-03-13T08:00:00", "ActualShiftHours": 8}])"});
  // No --workdays is given, so the 40 hours are spread over five days, 8 hours each. The period
  // covers two whole weeks, Monday to Sunday, so neither is cut.
  const ProgramResult result =
      report({"--from", "2026-03-02", "--to", "2026-03-15", "--by", "week", "--order", "oldest",
              "--format", "csv", "--expect", "40/week"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Week 10 expects 4 x 8 = 32 hours and has 7.5 + 8 = 15.5, a balance of -16.50. Week 11 expects
  // 40 and has 41.5, hence +1.50; a surplus is written with its plus sign.
  EXPECT_EQ(result.out,
            "week,from,to,hours,days,expected,balance\n"
            "2026-W10,2026-03-02,2026-03-08,15.50,2,32.00,-16.50\n"
            "2026-W11,2026-03-09,2026-03-15,41.50,5,40.00,+1.50\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(ReportModeTest, APresetPeriodEndsTodayLikeTheMenu) {
  EXPECT_EQ(report({"--period", "last-30"}).status, 0);  // no work in it
  const std::string last = service.targets().back();     // /shifts/period/{start}/{end}
  ASSERT_THAT(last, StartsWith("/shifts/period/"));
  // "/shifts/period/" has 15 characters, so the start date takes positions 15 to 24, the slash is
  // at 25 and the end date begins at 26.
  const auto start = parse_date_text(std::string_view(last).substr(15, 10));
  const auto end = parse_date_text(std::string_view(last).substr(26, 10));
  ASSERT_TRUE(start && end) << last;
  // The difference between the two dates is 30 days, so counting both ends the period touches 31
  // calendar days.
  EXPECT_EQ((std::chrono::sys_days(*end) - std::chrono::sys_days(*start)).count(), 30);
  EXPECT_EQ(service.targets().front(), "/login/application");
  // The first chunk is asked for at the period's end date, directly after the sign-in.
  EXPECT_EQ(service.targets().at(1), "/actualshifts/past/" + date_text(*end));
}

// Without a period, the report is this month's up to today, as --period this-month.
TEST_F(ReportModeTest, WithoutAPeriodTheReportIsThisMonthsSoFar) {
  using namespace std::chrono;
  auto environment = env();
  // The program must count its days in the same zone as utc_today below; in another zone "today"
  // could be a different date for part of the day.
  environment["TZ"] = "UTC";
  const auto utc_today = [] { return year_month_day{floor<days>(system_clock::now())}; };
  // Run again once when midnight fell within the run.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const year_month_day today = utc_today();
    // Removes the requests of a first attempt that was given up, so that the targets checked below
    // come from this run.
    service.clear_requests();
    const ProgramResult result = run({"report", "--format", "json"}, environment);
    // The date is read before and after the run; if it changed, the program may have used either
    // day and the result says nothing. The second attempt is checked in any case, which keeps the
    // loop finite.
    if (utc_today() != today && attempt == 1) continue;
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string first = date_text(today.year() / today.month() / 1d);
    const Json json = Json::parse(result.out);
    EXPECT_EQ(json["period"]["start"], first);
    EXPECT_EQ(json["period"]["end"], date_text(today));
    EXPECT_EQ(service.targets().back(), "/shifts/period/" + first + "/" + date_text(today));
    break;
  }
}

TEST_F(ReportModeTest, PasswordStdinReadsOneLineAndWinsOverTheEnvironment) {
  auto environment = env();
  // A wrong password in the environment: if it were used, the body checked below would show it.
  environment["KORVANI_PASSWORD"] = "not-this-one";
  std::vector<std::string> args = {"report", "--password-stdin"};
  args.insert(args.end(), kRange.begin(), kRange.end());
  // The line ends in two carriage returns and a line feed, and another line follows. The password
  // sent must be without the line ending and without "more".
  const ProgramResult result = run(args, environment, std::string(kPassword) + "\r\r\nmore\n");
  EXPECT_EQ(result.status, 0);  // signed in; the service has no shifts
  // The first request is the sign-in, so its body shows which credentials were really used.
  const Json body = *parse_json(service.requests().at(0).body).value;
  EXPECT_EQ(body["Password"], kPassword);
  EXPECT_EQ(body["Email"], kEmail);
}

TEST_F(ReportModeTest, MissingCredentialsAreAUsageErrorNamingTheVariables) {
  auto environment = env();
  environment.erase("KORVANI_PASSWORD");
  ProgramResult result = run({"report", "--period", "last-30"}, environment);
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, StartsWith("korvani: KORVANI_PASSWORD is not set"));
  environment.erase("KORVANI_EMAIL");
  result = run({"report", "--period", "last-30"}, environment);
  // With both missing, one message names both, so the user doesn't have to fix them one run at a
  // time.
  EXPECT_THAT(result.err, StartsWith("korvani: KORVANI_EMAIL and KORVANI_PASSWORD are not set"));
  // env() still holds KORVANI_PASSWORD here. With an empty standard input the run must fail all
  // the same, not fall back to that variable.
  result = run({"report", "--period", "last-30", "--password-stdin"}, env(), "");
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, StartsWith("korvani: --password-stdin: no password on standard input."));
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ReportModeTest, PasswordStdinRefusesAPasswordPastSixtyFourKiBOrWithANulAndSendsNothing) {
  std::vector<std::string> args = {"report", "--password-stdin"};
  args.insert(args.end(), kRange.begin(), kRange.end());
  const std::string too_long = "korvani: --password-stdin: "s + kPasswordTooLong + ".\n";
  struct Case {
    std::string input;
    std::string err;  // "": signed in, an empty report
  };
  // The limit itself is still accepted and one byte more is not; the line end doesn't count
  // towards it. The third input is too long and has no line end at all. The last needs its
  // explicit length of 10, because a plain literal would end the string at the NUL.
  const Case cases[] = {
      {std::string(kMaxPasswordBytes, 'p') + "\n", ""},
      {std::string(kMaxPasswordBytes + 1, 'p') + "\n", too_long},
      {std::string(100 * 1000, 'p'), too_long},
      {std::string("pass\0word\n", 10), "korvani: --password-stdin: "s + kPasswordHasNul + ".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.size());
    // The accepted case leaves requests behind, which would otherwise make the later cases fail
    // their check that nothing was sent.
    service.clear_requests();
    const ProgramResult result = run(args, env(), c.input);
    EXPECT_EQ(result.status, c.err.empty() ? 0 : 2);
    if (!c.err.empty()) {
      EXPECT_EQ(result.err, c.err);
      EXPECT_TRUE(service.requests().empty());
    }
  }
}

TEST_F(ReportModeTest, PasswordStdinRefusesATerminalRatherThanEchoTheTypedPassword) {
  // Without the variable, standard input is the one place left in this run for the password to
  // come from.
  auto environment = env();
  environment.erase("KORVANI_PASSWORD");
  // A pseudo-terminal is needed because run() passes its input without one, and the refusal
  // depends on standard input being a terminal.
  PtySession session({KORVANI_BINARY, "report", "--period", "last-30", "--password-stdin"},
                     environment);
  EXPECT_TRUE(session.wait_for("--password-stdin reads a pipe or a file, not a terminal."));
  // The program must end by itself: nothing is typed in this session, so a version that waited for
  // the password would not exit here.
  EXPECT_EQ(session.wait_exit(), 2);
  EXPECT_TRUE(service.requests().empty());
  expect_no_secrets(session.output(), {kPassword, kToken});
}

TEST_F(ReportModeTest, TextThatReordersItselfIsShownOnATerminalAndKeptExactInAFile) {
  // U+202E shows "gpj.exe" as "exe.jpg" when it reaches a terminal raw.
  service.script("GET", "/actualshifts/past/2026-03-15", Answer{.body = R"([
    {"Date": "2026-03-10", "ActualShiftHours": 1, "ActualShiftText": "Desk \u202egpj.exe"}])"});
  // The three bytes are U+202E in UTF-8. The service sends it as a JSON escape, so the program has
  // decoded it to these bytes before it prints anything.
  const std::string raw = "Desk \xE2\x80\xAEgpj.exe";
  std::vector<std::string> args = {KORVANI_BINARY, "report"};
  args.insert(args.end(), kRange.begin(), kRange.end());
  for (const char* format : {"table", "csv", "json"}) {
    SCOPED_TRACE(format);
    std::vector<std::string> with_format = args;
    with_format.insert(with_format.end(), {"--format", format});
    PtySession terminal(with_format, env());
    EXPECT_TRUE(terminal.wait_for("Desk \\u202egpj.exe"));
    EXPECT_EQ(terminal.wait_exit(), 0);
    EXPECT_EQ(terminal.output().find(raw), std::string::npos);
  }
  // Data for a program: exactly as the service sent it.
  std::vector<std::string> csv = kRange;
  csv.insert(csv.end(), {"--format", "csv"});
  // report() captures standard output without a terminal, so the same CSV must now hold the raw
  // bytes.
  EXPECT_THAT(report(csv).out, HasSubstr(raw));
}

}  // namespace
}  // namespace korvani
