/*
 * Finds a name for the local time zone by trying TZ, then the target of the localtime link, then
 * the text of the timezone file. Each step runs only when the one before gave no answer.
 */
#include "app/time_zone.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "app/environment.h"

namespace korvani {
namespace {

// "Europe/Berlin" of ".../zoneinfo/Europe/Berlin"; the target as it is otherwise.
std::string name_in_link(const std::string& target) {
  constexpr std::string_view kZoneinfo = "zoneinfo/";
  // The last match counts, so "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin" whatever
  // directories come before.
  const auto at = target.rfind(kZoneinfo);
  return at == std::string::npos ? target : target.substr(at + kZoneinfo.size());
}

// Gives an empty string for a missing, unreadable or empty file, which zone_name takes as no name.
std::string first_line(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::string zone_name(const std::optional<std::string>& tz, const std::filesystem::path& localtime,
                      const std::filesystem::path& timezone) {
  if (tz) {
    const std::string_view name = !tz->empty() && tz->front() == ':'
                                      ? std::string_view(*tz).substr(1)
                                      : std::string_view(*tz);
    // Also covers a TZ of ":" alone, which is empty once the colon is dropped.
    return name.empty() ? "UTC" : std::string(name);
  }
  std::error_code error;
  // Looks at the link itself without following it, so a link whose target is missing still yields
  // its name.
  const auto status = std::filesystem::symlink_status(localtime, error);
  if (error || !std::filesystem::exists(status)) return "UTC";
  if (std::filesystem::is_symlink(status)) {
    const auto target = std::filesystem::read_symlink(localtime, error);
    // A link that cannot be read is not the end: the timezone file is tried next.
    if (!error && !target.empty()) return name_in_link(target.string());
  }
  std::string name = first_line(timezone);
  return name.empty() ? localtime.string() : name;
}

std::string local_zone_name() {
  try {
    return zone_name(env_value("TZ"), "/etc/localtime", "/etc/timezone");
  } catch (...) {
    // Only running out of memory gets here; the report is worth more than its zone's name.
    return "UTC";
  }
}

}  // namespace korvani
