#include "app/process/time_zone.h"

#include <cctype>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/process/environment.h"

namespace korvani {
namespace {

// "Europe/Berlin" of ".../zoneinfo/Europe/Berlin"; the target as it is otherwise.
std::string name_in_link(const std::string& target) {
  constexpr std::string_view kZoneinfo = "zoneinfo/";
  const auto at = target.rfind(kZoneinfo);
  return at == std::string::npos ? target : target.substr(at + kZoneinfo.size());
}

std::string first_line(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// TZ without its optional leading ':'.
std::string_view tz_name(const std::string& tz) {
  return !tz.empty() && tz.front() == ':' ? std::string_view(tz).substr(1) : std::string_view(tz);
}

// A rule such as "CET-1CEST" or "<+03>-3": a name of three letters or more, or one in angle
// brackets, then the offset's first digit.
bool posix_rule(std::string_view tz) {
  std::size_t at = 0;
  if (tz.starts_with('<')) {
    at = tz.find('>');
    if (at == std::string_view::npos) return false;
    ++at;
  } else {
    while (at < tz.size() && std::isalpha(static_cast<unsigned char>(tz[at])) != 0) ++at;
    if (at < 3) return false;
  }
  if (at < tz.size() && (tz[at] == '+' || tz[at] == '-')) ++at;
  return at < tz.size() && std::isdigit(static_cast<unsigned char>(tz[at])) != 0;
}

// A file the C library reads as a zone: a regular file that begins as every zone file does.
bool zone_file(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "TZif";
}

}  // namespace

bool tz_is_known(const std::string& tz, const std::filesystem::path& zoneinfo) {
  const std::string_view name = tz_name(tz);
  if (name.empty()) return true;
  const std::filesystem::path file =
      name.starts_with('/') ? std::filesystem::path(name) : zoneinfo / name;
  // The C library reads a zone file first, and a rule when there is none or the file is no zone.
  return zone_file(file) || posix_rule(name);
}

std::string zone_name(const std::optional<std::string>& tz, const std::filesystem::path& localtime,
                      const std::filesystem::path& timezone,
                      const std::filesystem::path& zoneinfo) {
  if (tz) {
    const std::string_view name = tz_name(*tz);
    // A TZ the C library cannot read leaves it in UTC.
    return name.empty() || !tz_is_known(*tz, zoneinfo) ? "UTC" : std::string(name);
  }
  std::error_code error;
  const auto status = std::filesystem::symlink_status(localtime, error);
  if (error || !std::filesystem::exists(status)) return "UTC";
  if (std::filesystem::is_symlink(status)) {
    const auto target = std::filesystem::read_symlink(localtime, error);
    if (!error && !target.empty()) return name_in_link(target.string());
  }
  std::string name = first_line(timezone);
  return name.empty() ? localtime.string() : name;
}

std::filesystem::path zoneinfo_folder() {
  const auto folder = env_value("TZDIR");
  return folder && !folder->empty() ? std::filesystem::path(*folder) : "/usr/share/zoneinfo";
}

std::optional<std::string> unknown_tz_note() {
  try {
    const auto tz = env_value("TZ");
    if (!tz || tz_is_known(*tz, zoneinfo_folder())) return std::nullopt;
    return "korvani: TZ=" + *tz + " names no time zone known here; days and times are read in UTC";
  } catch (...) {
    return std::nullopt;
  }
}

std::string local_zone_name() {
  try {
    return zone_name(env_value("TZ"), "/etc/localtime", "/etc/timezone", zoneinfo_folder());
  } catch (...) {
    // Nothing is expected here; the report is worth more than its zone's name.
    return "UTC";
  }
}

}  // namespace korvani
