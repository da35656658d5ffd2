/*
 * Turns the raw text given for options into values a command can use, or into a one-line failure.
 * Words are matched in lower case against the option table, and the word readers hand back the
 * table's own spelling, so read_named can map it to an enum by plain comparison. read_period
 * builds on this for presets and settles which way of naming a period was used. An absent option
 * is no error: it yields an empty optional, or decimal for the hours format.
 */
#include "app/command_line/option_values.h"

#include <algorithm>
#include <iterator>

#include "util/text.h"

namespace korvani {
namespace {

// The names must be in lower case and equal the option table's, since read_named compares them
// exactly; a table word with no entry here ends in its "No value for" failure.
constexpr Named<PeriodChoice> kPeriods[] = {
    {"last-30", PeriodChoice::last_30_days},      {"last-365", PeriodChoice::last_365_days},
    {"this-month", PeriodChoice::this_month},     {"this-year", PeriodChoice::this_year},
    {"last-month", PeriodChoice::last_month},     {"last-week", PeriodChoice::last_week},
    {"this-week", PeriodChoice::this_week},       {"today", PeriodChoice::today},
    {"yesterday", PeriodChoice::yesterday},       {"last-year", PeriodChoice::last_year},
    {"this-quarter", PeriodChoice::this_quarter}, {"last-quarter", PeriodChoice::last_quarter},
    {"next-7", PeriodChoice::next_7_days},        {"next-14", PeriodChoice::next_14_days},
    {"next-30", PeriodChoice::next_30_days},      {"next-week", PeriodChoice::next_week},
    {"next-month", PeriodChoice::next_month},
};

// The extensions that name a data format; any other leaves the format to --format.
constexpr std::string_view kDataExtensions[] = {"csv", "json", "ics"};

Result<AskedPeriod> read_month(const std::string& month) { return parse_month(month); }

Result<AskedPeriod> read_year(const std::string& year) {
  const auto parsed = parse_year(year);
  if (!parsed) return failure(parsed.error());
  return *parsed;
}

// Either pointer may be null, as read_period also comes here when just one end was given: --from
// alone is refused, not taken as an open range.
Result<AskedPeriod> read_range(const std::string* from, const std::string* to) {
  if (from == nullptr || to == nullptr) {
    return failure("A custom range needs both --from and --to.");
  }
  const auto range = custom_range(*from, *to);
  if (!range) return failure(range.error());
  return *range;
}

}  // namespace

// Searches twice: first the lines this command takes, then all lines, so that a word meant for
// another command can get the message of `refuse`. Without `refuse` it ends as an unknown value,
// with this command's words listed.
Result<std::optional<std::string_view>> read_word(const RawOptions& raw, std::string_view option,
                                                  Command command,
                                                  std::string (*refuse)(std::string_view)) {
  const std::string* value = raw.value(option);
  if (value == nullptr) return std::nullopt;
  // Dereferenced unchecked, so `option` must be one the table declares.
  const OptionSpec& declared = *option_named(option);
  const std::string lower = ascii_lower(*value);
  // A word may have a line for each command that takes it: the command's own first.
  auto word = std::find_if(declared.words.begin(), declared.words.end(), [&](const Word& w) {
    return w.name == lower && takes(w.takers, command);
  });
  if (word != declared.words.end()) return word->name;
  word = std::find_if(declared.words.begin(), declared.words.end(),
                      [&](const Word& w) { return w.name == lower; });
  if (word != declared.words.end() && refuse != nullptr) return failure(refuse(word->name));
  return failure(unknown_value(declared.value_name, *value, word_names(declared.words, command)));
}

Result<std::optional<std::vector<std::string_view>>> read_word_list(const RawOptions& raw,
                                                                    std::string_view option,
                                                                    Command command) {
  const std::string* value = raw.value(option);
  if (value == nullptr) return std::nullopt;
  const OptionSpec& declared = *option_named(option);
  std::vector<std::string_view> words;
  // The bound is <= so that an empty last item is still read: for "worked," of size 7 the comma is
  // at 6, `from` becomes 7 and the empty item is refused. When no comma is left, min turns npos
  // into the size, and `from` ends one past it.
  for (std::size_t from = 0; from <= value->size();) {
    const std::size_t comma = std::min(value->find(',', from), value->size());
    const std::string_view item = trim(std::string_view(*value).substr(from, comma - from));
    const std::string lower = ascii_lower(item);
    const auto word = std::find_if(declared.words.begin(), declared.words.end(),
                                   [&](const Word& w) { return w.name == lower; });
    if (word == declared.words.end() || !takes(word->takers, command)) {
      return failure(unknown_value(declared.value_name, item, word_names(declared.words, command)));
    }
    words.push_back(word->name);
    from = comma + 1;
  }
  return words;
}

Result<std::optional<AskedPeriod>> read_period(const RawOptions& raw, Command command,
                                               std::string (*refuse)(std::string_view)) {
  const std::string* preset = raw.value("--period");
  const std::string* month = raw.value("--month");
  const std::string* year = raw.value("--year");
  const std::string* from = raw.value("--from");
  const std::string* to = raw.value("--to");
  // --from and --to count as one way, so the pair gives 1, while --month with --from gives 2 and
  // is refused.
  const int given = (preset != nullptr) + (month != nullptr) + (year != nullptr) +
                    (from != nullptr || to != nullptr);
  if (given > 1) {
    return failure("Give one period: --period, --month, --year, or --from with --to.");
  }
  if (given == 0) return std::nullopt;
  if (preset) {
    const auto chosen = read_named<PeriodChoice>(raw, "--period", command, kPeriods, refuse);
    if (!chosen) return failure(chosen.error());
    // The inner optional holds a value here, because --period is known to be given.
    return AskedPeriod(**chosen);
  }
  const Result<AskedPeriod> read = month  ? read_month(*month)
                                   : year ? read_year(*year)
                                          : read_range(from, to);
  if (!read) return failure(read.error());
  return *read;
}

Result<HoursFormat> read_hours_format(const RawOptions& raw, Command command) {
  static constexpr Named<HoursFormat> kHours[] = {{"decimal", HoursFormat::decimal},
                                                  {"hm", HoursFormat::hm}};
  const auto hours = read_named<HoursFormat>(raw, "--hours", command, kHours);
  if (!hours) return failure(hours.error());
  return hours->value_or(HoursFormat::decimal);
}

std::optional<std::string> account_option(const RawOptions& raw) {
  const std::string* name = raw.value("--account");
  return name == nullptr ? std::nullopt : std::optional<std::string>(*name);
}

Result<std::optional<std::string>> read_output_file(const RawOptions& raw) {
  const std::string* file = raw.value("--output");
  if (file == nullptr) return std::nullopt;
  if (file->empty()) return failure("--output needs a file name.");
  return *file;
}

// Looks at the last path component only: "out.d/Report.CSV" gives csv, "out.csv/report" gives
// none. Without a slash, rfind returns npos and adding 1 wraps to 0, which keeps the whole name.
std::optional<std::string> data_extension(std::string_view file) {
  // "" for no extension, and for a name that only starts with a dot (a hidden file).
  const std::string_view name = file.substr(file.rfind('/') + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  // Only the text after the last dot counts: "a.csv.gz" yields gz and "report." an empty string,
  // and neither chooses a format.
  const std::string extension = ascii_lower(name.substr(dot + 1));
  if (std::find(std::begin(kDataExtensions), std::end(kDataExtensions), extension) ==
      std::end(kDataExtensions)) {
    return std::nullopt;
  }
  return extension;
}

}  // namespace korvani
