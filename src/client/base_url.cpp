#include "client/base_url.h"

#include <algorithm>
#include <cctype>

namespace korvani {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool is_loopback_v4(std::string_view host) {
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return dots == 3;
}

bool is_loopback(std::string_view host) {
  return host == "localhost" || host == "[::1]" || is_loopback_v4(host);
}

// The host part of "host[:port]", without the port.
std::string_view host_of(std::string_view authority) {
  if (authority.starts_with("[")) return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

bool valid_authority(std::string_view authority) {
  if (authority.empty()) return false;
  return std::all_of(authority.begin(), authority.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
  });
}

}  // namespace

bool check_base_url(std::string_view url, std::string& normalized, std::string& problem) {
  const std::string text = lower(url);
  const bool https = text.starts_with("https://");
  if (!https && !text.starts_with("http://")) {
    problem = "the address must start with https://";
    return false;
  }
  std::string_view rest = std::string_view(url).substr(https ? 8 : 7);
  if (rest.ends_with('/')) rest.remove_suffix(1);
  if (!valid_authority(rest)) {
    problem = "the address must be a scheme and a host name only, without a path or query";
    return false;
  }
  if (!https && !is_loopback(lower(host_of(rest)))) {
    problem = "plain http is only allowed to a loopback host; use https://";
    return false;
  }
  normalized = std::string(url.substr(0, (https ? 8 : 7) + rest.size()));
  return true;
}

}  // namespace korvani
