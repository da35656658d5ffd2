#pragma once
// The name of the time zone the program reads and writes local dates in, for a report to
// state it.

#include <filesystem>
#include <optional>
#include <string>

namespace korvani {

// The zone the C library uses, given the value of TZ (none when unset) and its two system
// files: TZ as written (a leading ':' dropped; "UTC" when empty); else the name that
// `localtime` links to below ".../zoneinfo/" (the link itself when it is not below one); else,
// when `localtime` is a plain file, the first line of `timezone` or failing that the file's
// path; "UTC" when there is no `localtime`. Never throws.
std::string zone_name(const std::optional<std::string>& tz, const std::filesystem::path& localtime,
                      const std::filesystem::path& timezone);

// zone_name for this process: TZ, /etc/localtime and /etc/timezone.
std::string local_zone_name();

}  // namespace korvani
