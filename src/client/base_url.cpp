/*
 * Checks a base URL by taking off the scheme and one trailing slash, splitting the rest into host
 * and port, and testing each part against a narrow set of characters. Paths, queries and user
 * parts need no test of their own, because their '/', '?' and '@' fit neither a host nor a port.
 * Plain http must then also pass the loopback test.
 */
#include "client/base_url.h"

#include <algorithm>
#include <string>
#include <utility>

#include "util/text.h"

namespace korvani {
namespace {

// Dotted-quad 127.x.y.z with every part a number up to 255.
bool is_loopback_v4(std::string_view host) {
  if (!host.starts_with("127.")) return false;
  int parts = 0;
  for (std::size_t start = 0; start <= host.size(); ++parts) {
    const std::size_t end = std::min(host.find('.', start), host.size());
    const std::string_view part = host.substr(start, end - start);
    // The length is tested before std::stoi, so the number cannot overflow an int.
    if (!all_digits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
    start = end + 1;
  }
  return parts == 4;
}

bool is_loopback(std::string_view host) {
  return host == "localhost" || host == "[::1]" || is_loopback_v4(host);
}

// "host[:port]" split at the port's colon; an IPv6 host keeps its brackets.
std::pair<std::string_view, std::string_view> split_authority(std::string_view authority) {
  // "[::1]:8080" splits at 5, behind the bracket, and "localhost:8080" at 9. A '[' that is never
  // closed gives npos + 1, which is 0.
  const std::size_t host_end =
      authority.starts_with("[") ? authority.find(']') + 1 : authority.find(':');
  // Without a port, or with nothing before the colon, everything is returned as the host;
  // valid_host then refuses a text such as ":443" for its colon.
  if (host_end == 0 || host_end >= authority.size()) return {authority, {}};
  return {authority.substr(0, host_end), authority.substr(host_end)};
}

bool valid_host(std::string_view host) {
  if (host.starts_with("[")) {
    return host.size() > 2 && host.ends_with("]") &&
           std::all_of(host.begin() + 1, host.end() - 1,
                       [](char c) { return is_hex_digit(c) || c == ':' || c == '.'; });
  }
  return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
    return is_ascii_alnum(c) || c == '.' || c == '-';
  });
}

// "" (no port) or ":n" with n from 1 to 65535.
bool valid_port(std::string_view port) {
  if (port.empty()) return true;
  const std::string_view digits = port.substr(1);
  // At most five digits, so the value stays below 100000 and fits an int.
  if (!port.starts_with(":") || !all_digits(digits) || digits.size() > 5) return false;
  const int n = std::stoi(std::string(digits));
  return n >= 1 && n <= 65535;
}

}  // namespace

Result<std::string> check_base_url(std::string_view url) {
  // Lowered only for comparing. The slices below are cut from `url` itself, so the result keeps
  // the caller's capitals.
  const std::string text = ascii_lower(url);
  const bool https = text.starts_with("https://");
  if (!https && !text.starts_with("http://")) {
    return failure("the address must start with https://");
  }
  std::string_view rest = url.substr(https ? 8 : 7);
  if (rest.ends_with('/')) rest.remove_suffix(1);
  const auto [host, port] = split_authority(rest);
  if (!valid_host(host) || !valid_port(port)) {
    return failure(
        "the address must be a scheme, a host name and a port only, without a path or query");
  }
  if (!https && !is_loopback(ascii_lower(host))) {
    return failure("plain http is only allowed to a loopback host; use https://");
  }
  return std::string(url.substr(0, (https ? 8 : 7) + rest.size()));
}

}  // namespace korvani
