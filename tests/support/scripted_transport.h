#pragma once
// An in-memory transport for tests of the client's own logic: no socket. Each call gets the
// answer scripted for it, and every request is recorded as the client made it.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/transport.h"

namespace korvani::test {

// The base URL a client over a ScriptedTransport is given.
inline constexpr std::string_view kScriptedBase = "https://korvani.test";

// One request as the client made it.
struct SentRequest {
  std::string method;  // "GET" or "POST"
  std::string url;     // whole, with any query
  Headers headers;     // as given, in order
  std::string body;    // "" for a GET
  std::chrono::milliseconds timeout{0};

  std::string path() const;   // the URL's path, without scheme, host or query
  std::string query() const;  // the text after "?", "" when none
  // The value of header `name` (any case), or no value when it was not given.
  std::optional<std::string> header(std::string_view name) const;
};

// A response of `status` carrying `body`.
HttpResult reply(long status, std::string body = "");
// A 200 carrying `body`.
HttpResult reply_ok(std::string body);
// A `status` (429, 503) with the Retry-After value `retry_after`.
HttpResult busy(long status, std::string retry_after);
// No response, for `error`: nothing came (a dropped connection, a time-out) unless
// `answered` says that the server began an answer (cut short, past a bound).
HttpResult no_response(std::string error, bool answered = false);
// No response: the call's time ran out.
HttpResult timed_out(std::string error = "Operation timed out");

class ScriptedTransport : public Transport {
 public:
  using Handler = std::function<HttpResult(const SentRequest&)>;

  // The next calls, whatever they ask for, get `result`s in the order queued; these come
  // before anything scripted by path.
  void queue(HttpResult result);
  // Calls of `method` to `path` (without the query) get `results` in turn, the last one for
  // every later call.
  void script(const std::string& method, const std::string& path, std::vector<HttpResult> results);
  void script(const std::string& method, const std::string& path, HttpResult result);
  // Answers every call that nothing above answers; unset, such a call gets a 404.
  void otherwise(Handler handler);

  const std::vector<SentRequest>& requests() const { return requests_; }
  // The paths of all requests, in order, with "?query" when there was one.
  std::vector<std::string> targets() const;
  void clear_requests() { requests_.clear(); }

  HttpResult post(const std::string& url, const Headers& headers, const std::string& body,
                  std::chrono::milliseconds timeout) override;
  HttpResult get(const std::string& url, const Headers& headers,
                 std::chrono::milliseconds timeout) override;

 private:
  struct Route {
    std::vector<HttpResult> results;
    std::size_t next = 0;
  };
  HttpResult answer(SentRequest request);

  std::deque<HttpResult> queued_;
  std::map<std::pair<std::string, std::string>, Route> routes_;
  Handler otherwise_;
  std::vector<SentRequest> requests_;
};

}  // namespace korvani::test
