#pragma once
// `korvani report`: sign in with the credentials at hand, print one report, and say how it
// went in the exit status. Never prompts.

#include <optional>
#include <string>
#include <string_view>

#include "app/command_line/command_options.h"
#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/process/environment.h"
#include "app/session/command_sign_in.h"
#include "client/korvani_client.h"
#include "report/contract.h"
#include "report/grouping.h"
#include "report/period.h"
#include "report/report_formats.h"
#include "terminal/console.h"

namespace korvani {

struct ReportCommandOptions {
  // A preset or calendar period, fixed against the clock when the report runs; a month; or a
  // range of two dates. This month when none is given.
  AskedPeriod period = PeriodChoice::this_month;
  ReportFormat format = ReportFormat::table;
  Grouping by = Grouping::day;
  RowOrder order = RowOrder::newest_first;
  HoursFormat hours = HoursFormat::decimal;
  std::optional<std::string> output;  // the file to replace, when not standard output
  bool password_stdin = false;
  bool no_pager = false;
  std::optional<Contract> expect;  // --expect with --workdays: the hours to weigh the work against
};

// The report's options from `raw`, or what is wrong with them: at most one period (this month
// by default), and none of the periods ahead, which point at `shifts`. An --output name ending in
// .csv or .json (any case) chooses that format, and an explicit --format that differs from it, or
// .ics, is refused. A chart written anywhere but standard output is drawn in '#'
// (report_command_output.h). --expect is read by parse_expect and --workdays by parse_workdays;
// --workdays alone is refused, as it would change nothing, unless `expect_may_follow` (the
// settings file is still to be read).
Result<ReportCommandOptions> report_options(const RawOptions& raw, bool expect_may_follow = false);

// The report as its command line asks (report_options) and, for what it leaves out, the
// settings file (with_file_defaults), run with its result where --output says; a month or
// year still to come is refused before anything is asked or sent.
Result<CommandRun> report_run(const RawOptions& raw);

using ReportStreams = CommandStreams;

// ok (the report printed, maybe empty), incomplete (printed, but a chunk failed),
// login_failed, usage (credentials missing, with the usage message naming them; a period the
// calendar cannot hold, refused before anything is sent and again with the clock read after
// sign-in), nothing_retrieved or write_failed (the report could not be written). `given` are the
// credentials at hand (the password unused with --password-stdin); the requests go over
// `transport` to the service `settings` name. The period's clock is read after sign-in.
ExitStatus run_report_command(const ReportCommandOptions& options, const GivenCredentials& given,
                              Transport& transport, ClientSettings settings,
                              const ReportStreams& io, const Clock& now);

}  // namespace korvani
