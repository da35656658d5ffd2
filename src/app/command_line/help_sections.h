#pragma once
// The help's text in sections: each command's own page, and the shared sections its page ends
// with (the command table puts them together).

#include <string_view>

namespace korvani::help {

// The report's page.
extern const std::string_view kReportSections[4];
// The shifts command's page.
extern const std::string_view kShiftsSections[4];
// The profile command's page.
extern const std::string_view kProfileSections[1];
// The completion command's page.
extern const std::string_view kCompletionSections[1];
// The config command's page.
extern const std::string_view kConfigSections[1];
// What the report's and the shifts' pages end with: the settings file, the environment, the
// exit statuses, examples.
extern const std::string_view kWholePageEnd[4];
// What the profile's and the config command's pages end with.
extern const std::string_view kSignInPageEnd[3];
// What the program's short help ends with: the options most used and two examples.
extern const std::string_view kShortPageEnd[2];

}  // namespace korvani::help
