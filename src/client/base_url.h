#pragma once
// Checking a service address given in the environment.

#include <optional>
#include <string>
#include <string_view>

namespace korvani {

// A service address that can be used, or what is wrong with it.
struct CheckedBaseUrl {
  std::optional<std::string> url;  // without a trailing slash
  std::string error;               // in a few words
};

// Accepts "https://host[:port]", or "http://" to a loopback host (127.0.0.0/8, [::1],
// localhost), with no path beyond a trailing slash, no query and no user part.
CheckedBaseUrl check_base_url(std::string_view url);

}  // namespace korvani
