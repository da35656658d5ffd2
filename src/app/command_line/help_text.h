#pragma once
// The texts of --help.

#include <string>

namespace korvani {

// `korvani --help`: the menu and every command with its periods and options, the environment,
// the exit statuses and examples.
std::string usage_text();

// `korvani report --help`: the report's own help.
std::string report_usage_text();

// `korvani shifts --help`: the shifts command's own help, with the environment, the exit
// statuses and examples.
std::string shifts_usage_text();

// `korvani profile --help`: the profile command's own help.
std::string profile_usage_text();

}  // namespace korvani
