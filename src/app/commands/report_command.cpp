/*
 * Turns the report's command line into checked options, then signs in and prints the report for
 * the period asked. The options are read twice: once from the command line alone, so that a
 * mistake is told before the settings are read, and again with the settings file's defaults filled
 * in. run_report takes the second reading, refuses a period still to come and hands over to
 * run_report_command. That one works from a clock it is given and settles the period only after
 * the sign-in.
 */
#include "app/commands/report_command.h"

#include <utility>

#include "app/command_line/option_values.h"
#include "app/commands/command_period.h"
#include "app/commands/command_run.h"
#include "app/commands/report_command_output.h"
#include "app/process/named_descriptor.h"
#include "app/process/time_zone.h"
#include "app/settings/file_defaults.h"

namespace korvani {
namespace {

// The words each option takes, with their values; kFormats also serves to fit the format to the
// output file's name.
constexpr Named<ReportFormat> kFormats[] = {{"table", ReportFormat::table},
                                            {"chart", ReportFormat::chart},
                                            {"csv", ReportFormat::csv},
                                            {"json", ReportFormat::json}};
constexpr Named<Grouping> kGroupings[] = {
    {"day", Grouping::day}, {"week", Grouping::week}, {"month", Grouping::month}};
constexpr Named<RowOrder> kOrders[] = {{"oldest", RowOrder::oldest_first},
                                       {"newest", RowOrder::newest_first}};

std::string ahead(std::string_view period) {
  return "The report counts work done; for the shifts ahead, run: korvani shifts --period " +
         std::string(period);
}

std::string no_calendar(const std::string& file) {
  return "The report has no calendar form (" + file +
         "); for a calendar file, run: korvani shifts -o " + file;
}

// --expect and --workdays, none without --expect.
Result<std::optional<Contract>> read_contract(const RawOptions& raw, bool expect_may_follow) {
  // A null pointer means the option was not given.
  const std::string* hours = raw.value("--expect");
  const std::string* workdays = raw.value("--workdays");
  if (hours == nullptr) {
    if (workdays == nullptr) return std::nullopt;
    // While expect_may_follow is true, --workdays alone is accepted, since the settings file may
    // still bring the hours.
    if (!expect_may_follow) {
      return failure(
          "--workdays goes with --expect (or the settings file's expect): it says which days "
          "the hours are expected on.");
    }
    // The days are parsed only to refuse a bad value early; without hours there is no contract to
    // put them in.
    if (const auto days = parse_workdays(*workdays); !days) return failure(days.error());
    return std::nullopt;
  }
  Contract contract;
  const auto expected = parse_expect(*hours);
  if (!expected) return failure(expected.error());
  contract.hours = *expected;
  // Without --workdays the contract keeps the days it starts with.
  if (workdays != nullptr) {
    const auto days = parse_workdays(*workdays);
    if (!days) return failure(days.error());
    contract.workdays = *days;
  }
  return contract;
}

// The report as `asked`, with the settings of `base`.
ExitStatus run_report(const Result<ReportCommandOptions>& asked, const RunBase& base,
                      const StandardStreams& streams) {
  // Options that fail once the file's defaults are in end as a usage error, like a mistake on the
  // command line.
  if (!asked) return usage_error(asked.error(), Command::report);
  const ReportCommandOptions& options = *asked;
  // A month or year still to come is refused before anything is asked or sent.
  if (auto now = check_not_future(options.period, local_now()); !now) {
    return usage_error(now.error(), Command::report);
  }
  // Only the table and the chart may go through the pager; CSV and JSON never do, whatever
  // --no-pager says.
  return run_script_command(
      base, streams,
      {.what = "the report",
       .shows_dates = true,
       .output_file = options.output,
       .pageable =
           (options.format == ReportFormat::table || options.format == ReportFormat::chart) &&
           !options.no_pager},
      [&](const GivenCredentials& given, Transport& transport, ClientSettings settings,
          const CommandStreams& io) {
        // Passes the clock itself rather than a time, so that the command can read it again after
        // the sign-in.
        return run_report_command(options, given, transport, std::move(settings), io, local_now);
      });
}

}  // namespace

// Stops at the first value that cannot be read. Each reader separates a bad value, which fails,
// from one not given, which keeps what a new ReportCommandOptions holds.
Result<ReportCommandOptions> report_options(const RawOptions& raw, bool expect_may_follow) {
  ReportCommandOptions report;
  report.password_stdin = raw.flag("--password-stdin");
  report.no_pager = raw.flag("--no-pager");
  const auto period = read_period(raw, Command::report, ahead);
  if (!period) return failure(period.error());
  report.period = period->value_or(report.period);
  const auto format = read_named<ReportFormat>(raw, "--format", Command::report, kFormats);
  if (!format) return failure(format.error());
  const auto by = read_named<Grouping>(raw, "--by", Command::report, kGroupings);
  if (!by) return failure(by.error());
  const auto order = read_named<RowOrder>(raw, "--order", Command::report, kOrders);
  if (!order) return failure(order.error());
  const auto hours = read_hours_format(raw, Command::report);
  if (!hours) return failure(hours.error());
  auto output = read_output_file(raw);
  if (!output) return failure(output.error());
  report.hours = *hours;
  auto contract = read_contract(raw, expect_may_follow);
  if (!contract) return failure(contract.error());
  report.expect = *contract;
  report.format = format->value_or(report.format);
  report.by = by->value_or(report.by);
  report.order = order->value_or(report.order);
  report.output = std::move(*output);
  // Has to come after the format and the file are set, as it weighs one against the other; the
  // format it returns replaces the one set above.
  const auto fitted =
      fit_output_name<ReportFormat>(raw, report.output, kFormats, report.format, no_calendar);
  if (!fitted) return failure(fitted.error());
  report.format = *fitted;
  return report;
}

Result<CommandRun> report_run(const RawOptions& raw) {
  // What the command line asks is checked before the settings are read.
  if (auto options = report_options(raw, true); !options) return failure(options.error());
  // Keeps a copy of `raw`, since the defaults are merged into the command line later, when the run
  // is called.
  return [raw](const StandardStreams& streams) {
    return run_configured(account_option(raw), [&](const RunBase& base) {
      return run_report(report_options(with_file_defaults(raw, Command::report, base.settings)),
                        base, streams);
    });
  };
}

ExitStatus run_report_command(const ReportCommandOptions& options, const GivenCredentials& given,
                              Transport& transport, ClientSettings settings,
                              const ReportStreams& io, const Clock& now) {
  // Refused before anything is sent, and again when the clock has passed the calendar's end
  // meanwhile.
  if (auto early = command_period(options.period, now(), Reach::up_to_today, io.messages); !early) {
    return early.error();
  }
  ServiceSession service(transport, std::move(settings), io.messages,
                         ConsoleReporter::SignInWords::report);
  const auto password = sign_in_without_prompt(service, given, options.password_stdin, io,
                                               "the report", Command::report);
  if (!password) return password.error();
  // The clock is read again because the day may have changed during the sign-in: begun late on 31
  // May and done on 1 June, this-month means June. The period, the instant and today's date all
  // come from this one reading, so they cannot disagree.
  const LocalDateTime local = now();
  const auto period = command_period(options.period, local, Reach::up_to_today, io.messages);
  if (!period) return period.error();
  // chart_elsewhere is false without --output, and also when the name given stands for descriptor
  // 1, which is standard output after all.
  const ReportCommandRequest report{
      .period = *period,
      .format = options.format,
      .by = options.by,
      .zone = local_zone_name(),
      .order = options.order,
      .now = local_instant(local),
      .expect = options.expect,
      .today = calendar_date(local),
      .hours = options.hours,
      .chart_elsewhere = options.output && named_descriptor(*options.output) != 1};
  return print_report_command_output(service, report, *password, io.messages, io.output);
}

}  // namespace korvani
