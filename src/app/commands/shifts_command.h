#pragma once
// `korvani shifts`: sign in with the credentials at hand, list the shift records of one
// period, and say how it went in the exit status. Never prompts.

#include <optional>
#include <string>

#include "app/command_line/command_options.h"
#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/process/environment.h"
#include "app/session/command_sign_in.h"
#include "client/korvani_client.h"
#include "report/grouping.h"
#include "report/period.h"
#include "report/shift_filter.h"
#include "report/shift_formats.h"

namespace korvani {

struct ShiftsCommandOptions {
  AskedPeriod period = PeriodChoice::next_14_days;
  ShiftsFormat format = ShiftsFormat::table;
  HoursFormat hours = HoursFormat::decimal;
  StatusFilter statuses{};  // every status unless --status narrows it
  RowOrder order = RowOrder::oldest_first;
  std::optional<std::string> output;  // the file to replace, when not standard output
  bool password_stdin = false;
  bool no_pager = false;
};

// The shifts command's options from `raw`, or what is wrong with them: at most one period
// (the next two weeks by default), the periods ahead too; the statuses of --status, a comma
// list (all by default); --order, oldest first by default. An --output name ending in .csv,
// .json or .ics (any case) chooses that format, and an explicit --format that differs from
// it is refused.
Result<ShiftsCommandOptions> shifts_options(const RawOptions& raw);

// The shift list as its command line asks (shifts_options), with its result where --output
// says.
Result<CommandRun> shifts_run(const RawOptions& raw);

// ok (the list printed, maybe empty), incomplete (printed, but a chunk failed), login_failed,
// usage (credentials missing; a period the calendar cannot hold, refused before anything is sent
// and again with the clock read after sign-in), nothing_retrieved or write_failed, as `korvani
// report` ends; the requests go over `transport`. The period's clock is read after sign-in; a
// current week, month, quarter or year is taken whole, to its last day.
ExitStatus run_shifts_command(const ShiftsCommandOptions& options, const GivenCredentials& given,
                              Transport& transport, ClientSettings settings,
                              const CommandStreams& io, const Clock& now);

}  // namespace korvani
