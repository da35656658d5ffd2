#pragma once
// Checking a service address given in the environment.

#include <string>
#include <string_view>

namespace korvani {

// True when `url` is "https://host[:port]", or "http://" to a loopback host (127.0.0.0/8,
// [::1], localhost), with no path beyond a trailing slash, no query and no user part.
// Then `normalized` is the address without a trailing slash; otherwise `problem` says
// what is wrong, in a few words.
bool check_base_url(std::string_view url, std::string& normalized, std::string& problem);

}  // namespace korvani
