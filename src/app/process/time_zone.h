#pragma once
// The name of the time zone the program reads and writes local dates in, for a report to
// state it.

#include <filesystem>
#include <optional>
#include <string>

namespace korvani {

// The zone the C library uses, given the value of TZ (none when unset) and its two system
// files: TZ as written (a leading ':' dropped; "UTC" when empty or when it names neither a
// zone file below `zoneinfo` nor a rule, as the C library then falls back to UTC); else the name
// that `localtime` links to below ".../zoneinfo/" (the link itself when it is not below one); else,
// when `localtime` is a plain file, the first line of `timezone` or failing that the file's
// path; "UTC" when there is no `localtime`. Never throws.
std::string zone_name(const std::optional<std::string>& tz, const std::filesystem::path& localtime,
                      const std::filesystem::path& timezone,
                      const std::filesystem::path& zoneinfo = "/usr/share/zoneinfo");

// Whether the C library can read `tz`: empty, a zone file (absolute, or below `zoneinfo`; a
// regular file that begins with "TZif", never /etc/passwd or zone.tab), or a rule such as
// "CET-1CEST".
bool tz_is_known(const std::string& tz, const std::filesystem::path& zoneinfo);

// A line for standard error when TZ is set to what the C library cannot read, which leaves
// every date in UTC; none otherwise.
std::optional<std::string> unknown_tz_note();

// TZDIR when set and not empty, else /usr/share/zoneinfo: where the C library reads zones.
std::filesystem::path zoneinfo_folder();

// zone_name for this process: TZ, /etc/localtime, /etc/timezone and TZDIR.
std::string local_zone_name();

}  // namespace korvani
