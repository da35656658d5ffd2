/*
 * Reads the text of the settings file as TOML and turns it into a ConfigFile of checked texts with
 * their lines. Each value passes two steps, first its type (value_text) and then its content
 * (checked_value), and lands in the slot of its key. Faults don't stop the reading: each reader
 * returns its earliest, and parse_config reports the one on the lowest line of all. The accounts
 * must be read before default_account, which is looked up among them.
 */
#include "app/settings/config_file.h"

// The library is built into this one file, so the program loads nothing more at start-up,
// and answers with a result rather than an exception.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <fmt/format.h>
#include <toml++/impl/preprocessor.h>

#include <algorithm>

// Debian 12's toml++ (3.3) marks as unreachable the branch its blank test takes for many
// characters beyond ASCII (U+00A1 to U+0499 among them, "[accounts.müller]" reaches it): as
// built, that is undefined behaviour. None of them is blank, so there it answers no.
#undef TOML_UNREACHABLE
#define TOML_UNREACHABLE return false
#include <toml++/impl/forward_declarations.h>
#include <toml++/impl/unicode.h>
#undef TOML_UNREACHABLE
// Put back before the rest of the library is read, since `return false` suits only functions that
// return a truth value.
#define TOML_UNREACHABLE __builtin_unreachable()
#include <toml++/toml.h>

#include "app/command_line/command_options.h"
#include "app/process/time_zone.h"
#include "client/base_url.h"
#include "report/contract.h"
#include "util/text.h"

namespace korvani {
namespace {

// In the order of SettingKey and kKeys: one index serves all three and FileLevel::values, so a new
// key must take the same place in each. Index 3, for example, is "time_zone" here and
// SettingKey::time_zone there.
constexpr std::string_view kKeyNames[kKeyCount] = {
    "base_url", "email", "password_command", "time_zone", "format", "period", "expect", "workdays"};

// The line stays a number until parse_config writes the message, so that two faults can be
// compared by it.
struct Fault {
  std::size_t line = 0;
  std::string message;
};

using Check = std::optional<Fault>;

std::size_t line_of(const toml::node& node) { return node.source().begin.line; }

// The words an option takes for any command, for a key that stands for it.
std::vector<std::string_view> option_words(std::string_view option) {
  std::vector<std::string_view> words;
  // `option` must be in the option table, as the result is used without a test. A word listed more
  // than once there is kept once, so that an error message doesn't repeat it.
  for (const Word& word : option_named(option)->words) {
    if (std::find(words.begin(), words.end(), word.name) == words.end()) words.push_back(word.name);
  }
  return words;
}

// A word of `option`'s, in any case, as lower case; else what the option would say.
Result<std::string> checked_word(std::string_view option, std::string_view what,
                                 const std::string& text) {
  // The lower-case form is compared and returned, so "CSV" would match a word "csv"; the message
  // quotes the text as the file has it.
  const std::string word = ascii_lower(text);
  const std::vector<std::string_view> known = option_words(option);
  if (std::find(known.begin(), known.end(), word) == known.end()) {
    return failure(unknown_value(what, text, known));
  }
  return word;
}

// The value's text when it has the type `key` takes: a string, a number for expect, a list
// of strings for workdays.
Result<std::string> value_text(SettingKey key, const toml::node& node) {
  // A string passes for every key, whatever it says; checked_value judges the content. The
  // branches below see only other types.
  if (const auto* text = node.as_string()) return text->get();
  // A number becomes text so that parse_expect can judge it like the option's value: 40 gives
  // "40", and 37.5 below gives "37.5".
  if (key == SettingKey::expect && node.is_integer())
    return fmt::format("{}", node.as_integer()->get());
  if (key == SettingKey::expect && node.is_floating_point()) {
    return fmt::format("{}", node.as_floating_point()->get());
  }
  if (const auto* list = node.as_array(); key == SettingKey::workdays && list != nullptr &&
                                          !list->empty() &&
                                          list->is_homogeneous(toml::node_type::string)) {
    std::string joined;
    for (const toml::node& item : *list) {
      // The list takes the form of a single text: ["mon", "tue"] becomes "mon,tue", which
      // parse_workdays then checks.
      joined += (joined.empty() ? "" : ",") + item.as_string()->get();
    }
    return joined;
  }
  // No type fitted, so the message depends only on what the key would take.
  switch (key) {
    case SettingKey::expect:
      return failure("a number of hours or a text is wanted, such as 40 or \"37.5/week\"");
    case SettingKey::workdays:
      return failure("a text or a list of texts is wanted, such as \"mon-fri\"");
    default:
      return failure("a text in quotes is wanted");
  }
}

// The value as its option or variable would take it.
Result<std::string> checked_value(SettingKey key, std::string text,
                                  const std::filesystem::path& zoneinfo) {
  switch (key) {
    case SettingKey::base_url:
      return check_base_url(text);
    case SettingKey::time_zone:
      if (text.empty() || !tz_is_known(text, zoneinfo)) {
        return failure("\"" + text + "\" names no time zone known here");
      }
      return text;
    case SettingKey::format:
      return checked_word("--format", "format", text);
    case SettingKey::period:
      return checked_word("--period", "period", text);
    case SettingKey::expect:
      // The parsed hours serve only as a test. The text itself is kept, since with_file_defaults
      // later hands it on as the value of --expect; workdays below works the same way.
      if (const auto hours = parse_expect(text); !hours) return failure(hours.error());
      return text;
    case SettingKey::workdays:
      if (const auto days = parse_workdays(text); !days) return failure(days.error());
      return text;
    case SettingKey::email:
    case SettingKey::password_command:
      // Trimming is only for the test: a text of blanks is refused, but a value that passes keeps
      // the blanks around it.
      if (trim(text).empty()) return failure("an empty text is no value");
      return text;
  }
  return text;
}

Fault key_fault(std::size_t line, std::string_view key, std::string message) {
  return {line, std::string(key) + ": " + std::move(message)};
}

Check unknown_key(std::size_t line, std::string_view key, bool top) {
  // Answered before the search for a similar name, at the top and in an account alike.
  if (key == "password") {
    return key_fault(line, key,
                     "the file holds no password; give password_command, such as \"pass show "
                     "korvani\"");
  }
  std::vector<std::string_view> known(std::begin(kKeyNames), std::end(kKeyNames));
  // These two are suggested only at the top, because inside an account they are unknown keys
  // themselves.
  if (top) known.insert(known.end(), {"default_account", "accounts"});
  return Fault{line, "unknown key '" + std::string(key) + "'" + did_you_mean(key, known, "'", "'")};
}

// The first fault by line of two.
Check first(Check a, Check b) {
  if (!a) return b;
  if (!b) return a;
  return b->line < a->line ? b : a;
}

// One level's keys into `level`; the top's other keys are left to the caller.
Check read_level(const toml::table& table, bool top, FileLevel& level,
                 const std::filesystem::path& zoneinfo) {
  Check fault;
  // The library hands out the keys by name and not by line, so the loop can't stop at the first
  // fault it meets; it goes through all keys and keeps the earliest.
  for (const auto& [key, node] : table) {
    const std::size_t line = key.source().begin.line;
    const auto* name = std::find(std::begin(kKeyNames), std::end(kKeyNames), key.str());
    if (name == std::end(kKeyNames)) {
      // At the top these two are no fault: parse_config fetches them from the table itself. Within
      // an account they are reported like any other unknown key.
      if (!top || (key.str() != "default_account" && key.str() != "accounts")) {
        fault = first(fault, unknown_key(line, key.str(), top));
      }
      continue;
    }
    const auto index = static_cast<std::size_t>(name - std::begin(kKeyNames));
    auto text = value_text(kKeys[index], node);
    // Runs only when the type was right; either step's failure ends up in `text` and is reported
    // once below.
    if (text) text = checked_value(kKeys[index], std::move(*text), zoneinfo);
    if (!text) {
      fault = first(fault, key_fault(line_of(node), key.str(), text.error()));
      continue;
    }
    level.values[index] = FileValue{std::move(*text), line_of(node)};
  }
  return fault;
}

Check read_accounts(const toml::node& node, ConfigFile& file,
                    const std::filesystem::path& zoneinfo) {
  // Null when the key holds something other than a table, as with accounts = 3.
  const toml::table* accounts = node.as_table();
  if (accounts == nullptr) {
    return key_fault(line_of(node), "accounts", "a table is wanted, such as [accounts.work]");
  }
  Check fault;
  std::vector<std::pair<toml::source_position, FileAccount>> read;
  for (const auto& [key, each] : *accounts) {
    const toml::table* table = each.as_table();
    if (table == nullptr) {
      fault = first(
          fault, key_fault(line_of(each), "accounts." + std::string(key.str()),
                           "a table is wanted, such as [accounts." + std::string(key.str()) + "]"));
      continue;
    }
    // An account is kept even when one of its values has a fault, so that a default_account naming
    // it is not reported as unknown as well.
    FileAccount account{std::string(key.str()), {}};
    fault = first(fault, read_level(*table, false, account.level, zoneinfo));
    read.emplace_back(key.source().begin, std::move(account));
  }
  // The file's order: the library keeps a table's keys by name.
  std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
    // The column decides between accounts on one line: accounts = { b = {}, a = {} } keeps b
    // before a.
    return std::pair(a.first.line, a.first.column) < std::pair(b.first.line, b.first.column);
  });
  for (auto& [line, account] : read) file.accounts.push_back(std::move(account));
  return fault;
}

Check read_default_account(const toml::node& node, ConfigFile& file) {
  if (!node.is_string())
    return key_fault(line_of(node), "default_account", "a text in quotes is wanted");
  const std::string& name = node.as_string()->get();
  // Looks among the accounts already read, so read_accounts must have filled `file` by now. The
  // match is exact, including case.
  if (file.account(name) == nullptr) {
    const auto known = file.account_names();
    return key_fault(line_of(node), "default_account",
                     known.empty() ? "no [accounts." + name + "] table names it"
                                   : unknown("account", name, known));
  }
  file.default_account = FileValue{name, line_of(node)};
  return std::nullopt;
}

}  // namespace

std::string_view key_name(SettingKey key) { return kKeyNames[static_cast<std::size_t>(key)]; }

// The pointer leads into `accounts` and holds only while that vector is alive and unchanged; the
// views from account_names depend on it in the same way.
const FileAccount* ConfigFile::account(std::string_view name) const {
  const auto found = std::find_if(accounts.begin(), accounts.end(),
                                  [&](const FileAccount& a) { return a.name == name; });
  return found == accounts.end() ? nullptr : &*found;
}

std::vector<std::string_view> ConfigFile::account_names() const {
  std::vector<std::string_view> names;
  for (const FileAccount& each : accounts) names.emplace_back(each.name);
  return names;
}

Result<ConfigFile> parse_config(std::string_view text, const std::filesystem::path& zoneinfo) {
  toml::parse_result parsed = toml::parse(text);
  // Text that isn't TOML ends here with the library's own message, as there is no table in which
  // to look for further faults.
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    return failure(std::to_string(error.source().begin.line) + ": " +
                   std::string(error.description()));
  }
  const toml::table& table = parsed.table();
  ConfigFile file;
  Check fault = read_level(table, true, file.top, zoneinfo);
  // Comes before default_account whatever their order in the file, since that name is checked
  // against these accounts.
  if (const toml::node* accounts = table.get("accounts")) {
    fault = first(fault, read_accounts(*accounts, file, zoneinfo));
  }
  if (const toml::node* name = table.get("default_account")) {
    fault = first(fault, read_default_account(*name, file));
  }
  if (fault) return failure(std::to_string(fault->line) + ": " + fault->message);
  return file;
}

}  // namespace korvani
