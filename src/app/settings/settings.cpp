/*
 * Settles each setting by trying its sources from strongest to weakest and keeping the first that
 * has it, with a note of where it was found. The account is chosen first, because the per-key
 * lookup needs its table of the file; a chosen account that the file lacks ends the work with a
 * message before any key is looked at. Each key is then settled on its own, so one result can mix
 * environment, account and top-level values.
 */
#include "app/settings/settings.h"

#include "app/command_line/command_options.h"

namespace korvani {
namespace {

// Indexed by the number of the SettingKey, so the entries must stay in the order of that enum. A
// null entry means that no variable stands for the key; from_variable then finds nothing and the
// file decides.
constexpr const char* kVariables[kKeyCount] = {"KORVANI_BASE_URL",
                                               "KORVANI_EMAIL",
                                               "KORVANI_PASSWORD_COMMAND",
                                               "TZ",
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr};

// Gives "PATH:LINE", for instance "config.toml:12" when no path was handed in.
std::string file_place(const SettingsSources& sources, std::size_t line) {
  return (sources.file_path ? sources.file_path->string() : std::string("config.toml")) + ":" +
         std::to_string(line);
}

// The variable `name` as a source, when it counts as set.
std::optional<Sourced> from_variable(const SettingsSources& sources, const char* name) {
  // Both checks come before the call: a null name is normal here (see kVariables), and calling an
  // empty std::function would throw.
  if (name == nullptr || !sources.env) return std::nullopt;
  auto value = sources.env(name);
  if (!value || (value->empty() && std::string_view(name) != "TZ")) return std::nullopt;
  return Sourced{std::move(value), Origin::environment, name};
}

// An absent value gives a default Sourced, with Origin::unset and no place, so callers need not
// test for it first.
Sourced from_file(const SettingsSources& sources, const std::optional<FileValue>& value) {
  if (!value) return {};
  return {value->text, Origin::file, file_place(sources, value->line)};
}

// The account's name and where it was chosen, if anywhere.
Sourced chosen_account(const SettingsSources& sources) {
  // Only the presence of the option is tested, so an empty --account still counts as a choice and
  // hides the variable and the file's default.
  if (sources.account_option) return {sources.account_option, Origin::option, "--account"};
  if (auto variable = from_variable(sources, "KORVANI_ACCOUNT")) return *variable;
  if (sources.file != nullptr) return from_file(sources, sources.file->default_account);
  return {};
}

// Needs an account with a value, which it dereferences unchecked. The message has three forms: no
// file, a file without accounts, and a file with others to suggest.
std::string unknown_account(const SettingsSources& sources, const Sourced& account) {
  // The variable is named only when it made the choice, since it is easily forgotten in a shell;
  // an account from the option or the file gets no prefix.
  const std::string prefix = account.origin == Origin::environment ? "KORVANI_ACCOUNT: " : "";
  const std::string path = sources.file_path ? sources.file_path->string() : "the settings file";
  if (sources.file == nullptr) {
    return prefix + "Unknown account: " + *account.value + " (there is no " + path + " to name it)";
  }
  const std::vector<std::string_view> known = sources.file->account_names();
  if (known.empty()) {
    return prefix + "Unknown account: " + *account.value + " (" + path +
           " has no [accounts.NAME] tables)";
  }
  std::string names;
  for (const std::string_view name : known)
    names += (names.empty() ? "" : ", ") + std::string(name);
  return prefix + "Unknown account: " + *account.value +
         did_you_mean(*account.value, known, "'", "'") + " (accounts: " + names + ")";
}

}  // namespace

const char* key_variable(SettingKey key) { return kVariables[static_cast<std::size_t>(key)]; }

Result<Settings> resolve_settings(const SettingsSources& sources) {
  Settings settings;
  settings.file = sources.file_path;
  settings.file_found = sources.file != nullptr;
  settings.account = chosen_account(sources);
  const FileAccount* account = nullptr;
  if (settings.account.value) {
    // Points into the ConfigFile of `sources`, and is used only while this call lasts.
    account = sources.file != nullptr ? sources.file->account(*settings.account.value) : nullptr;
    if (account == nullptr) return failure(unknown_account(sources, settings.account));
  }
  for (const SettingKey key : kKeys) {
    Sourced& setting = settings.keys[static_cast<std::size_t>(key)];
    if (auto variable = from_variable(sources, key_variable(key))) {
      setting = std::move(*variable);
    } else if (key == SettingKey::email && sources.env_file_email) {
      // The only key that .env can supply. It stands after the variable and before the file, so
      // the real environment wins over .env.
      setting = {sources.env_file_email, Origin::env_file, ".env"};
    } else if (account != nullptr && account->level[key]) {
      // Taken only when the account itself sets this key; otherwise the top level fills the gap.
      setting = from_file(sources, account->level[key]);
    } else if (sources.file != nullptr) {
      setting = from_file(sources, sources.file->top[key]);
    }
  }
  // Settled apart from the keys, as the password is never looked up in the settings file. With
  // neither source it stays unset.
  if (auto variable = from_variable(sources, "KORVANI_PASSWORD")) {
    settings.password = std::move(*variable);
  } else if (sources.env_file_password) {
    settings.password = {sources.env_file_password, Origin::env_file, ".env"};
  }
  return settings;
}

}  // namespace korvani
