#pragma once
// How the client reaches the service: a request goes out, a status and body or a described
// failure come back. libcurl carries them in the program (CurlTransport); tests script them.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvani {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
  long status = 0;
  std::string body;
};

// Either a response (any status) or a short description of why none arrived. The
// description never holds the URL's query, a header value or the request body.
struct HttpResult {
  std::optional<HttpResponse> response;
  std::string error;
  // The server began an answer (its status line came), even when the call then failed: the
  // answer was cut short or passed a bound. False when nothing came or the time ran out.
  bool answered = false;
};

// Requests one after another; each call ends, with a result, within `timeout` (as the
// implementation counts it).
class Transport {
 public:
  virtual ~Transport() = default;

  virtual HttpResult post(const std::string& url, const Headers& headers, const std::string& body,
                          std::chrono::seconds timeout) = 0;
  virtual HttpResult get(const std::string& url, const Headers& headers,
                         std::chrono::seconds timeout) = 0;
};

}  // namespace korvani
