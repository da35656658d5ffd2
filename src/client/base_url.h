#pragma once
// Checking a service address given in the environment.

#include <string>
#include <string_view>

#include "util/result.h"

namespace korvani {

// Accepts "https://host[:port]", or "http://" to a loopback host (127.0.0.0/8, [::1],
// localhost), with no path beyond a trailing slash, no query and no user part: the address
// without a trailing slash, or what is wrong with it in a few words.
Result<std::string> check_base_url(std::string_view url);

}  // namespace korvani
