#pragma once
// How the client reaches the service: a request goes out, a status and body or a described
// failure come back. libcurl carries them in the program (CurlTransport); tests script them.

#include <chrono>
#include <expected>
#include <string>
#include <utility>
#include <vector>

namespace korvani {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
  long status = 0;
  std::string body;
  std::string retry_after{};  // the Retry-After header's value as sent; "" when none
};

// Why no response arrived. The reason never holds the URL's query, a header value or the
// request body.
struct TransportFailure {
  std::string reason;
  // The server began an answer (its status line came) and the call then failed: the answer
  // was cut short or passed a bound. False when nothing came or the time ran out.
  bool answered = false;
  bool timed_out = false;  // the call's time ran out
};

// A response, of any status, or the failure that kept it from arriving.
using HttpResult = std::expected<HttpResponse, TransportFailure>;

// Whether the server began an answer: a response came, or one was cut short or passed a bound.
inline bool server_answered(const HttpResult& result) {
  return result.has_value() || result.error().answered;
}

// Requests one after another; each call ends, with a result, within `timeout` (as the
// implementation counts it).
class Transport {
 public:
  virtual ~Transport() = default;

  virtual HttpResult post(const std::string& url, const Headers& headers, const std::string& body,
                          std::chrono::milliseconds timeout) = 0;
  virtual HttpResult get(const std::string& url, const Headers& headers,
                         std::chrono::milliseconds timeout) = 0;
};

}  // namespace korvani
