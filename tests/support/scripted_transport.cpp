/*
 * Answers a client's calls from memory and keeps a record of them. post and get both build a
 * SentRequest and hand it to answer, which records it and then tries the queue, the script for its
 * method and path, the fallback handler and at last a 404. The free functions build the results
 * that tests put into those places.
 */
#include "support/scripted_transport.h"

#include "util/text.h"

namespace korvani::test {

std::string SentRequest::path() const {
  const auto scheme = url.find("://");
  const auto start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (start == std::string::npos) return "/";
  // Without a "?" the count is far larger than what is left, and substr stops at the end of the
  // URL.
  return url.substr(start, url.find('?', start) - start);
}

std::string SentRequest::query() const {
  const auto at = url.find('?');
  return at == std::string::npos ? "" : url.substr(at + 1);
}

std::optional<std::string> SentRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // When a header was given twice, the first one counts.
    if (iequals(key, name)) return value;
  }
  return std::nullopt;
}

HttpResult reply(long status, std::string body) { return HttpResponse{status, std::move(body)}; }

HttpResult reply_ok(std::string body) { return reply(200, std::move(body)); }

HttpResult busy(long status, std::string retry_after) {
  return HttpResponse{status, "", std::move(retry_after)};
}

HttpResult no_response(std::string error, bool answered) {
  return std::unexpected(TransportFailure{std::move(error), answered});
}

HttpResult timed_out(std::string error) {
  // `answered` is false, and the third member, which no_response does not set, marks the time-out.
  return std::unexpected(TransportFailure{std::move(error), false, true});
}

void ScriptedTransport::queue(HttpResult result) { queued_.push_back(std::move(result)); }

void ScriptedTransport::script(const std::string& method, const std::string& path,
                               std::vector<HttpResult> results) {
  // Scripting the same method and path again replaces the earlier results and starts from the
  // first new one.
  routes_[{method, path}] = Route{std::move(results), 0};
}

void ScriptedTransport::script(const std::string& method, const std::string& path,
                               HttpResult result) {
  script(method, path, std::vector<HttpResult>{std::move(result)});
}

void ScriptedTransport::otherwise(Handler handler) { otherwise_ = std::move(handler); }

std::vector<std::string> ScriptedTransport::targets() const {
  std::vector<std::string> targets;
  for (const SentRequest& request : requests_) {
    const std::string query = request.query();
    targets.push_back(request.path() + (query.empty() ? "" : "?" + query));
  }
  return targets;
}

HttpResult ScriptedTransport::post(const std::string& url, const Headers& headers,
                                   const std::string& body, std::chrono::milliseconds timeout) {
  return answer({"POST", url, headers, body, timeout});
}

HttpResult ScriptedTransport::get(const std::string& url, const Headers& headers,
                                  std::chrono::milliseconds timeout) {
  return answer({"GET", url, headers, "", timeout});
}

HttpResult ScriptedTransport::answer(SentRequest request) {
  // Recorded before an answer is chosen, so calls that end in a 404 are listed too, and a handler
  // already finds its own request in requests().
  requests_.push_back(std::move(request));
  // This reference holds only until requests_ grows or is cleared, so a handler must be done with
  // its argument before it does either.
  const SentRequest& sent = requests_.back();
  // A queued result is used up by one call and leaves the route's position where it was.
  if (!queued_.empty()) {
    HttpResult result = std::move(queued_.front());
    queued_.pop_front();
    return result;
  }
  // A route scripted with an empty list counts as unscripted and falls through to the handler.
  if (auto route = routes_.find({sent.method, sent.path()});
      route != routes_.end() && !route->second.results.empty()) {
    Route& r = route->second;
    const HttpResult& result = r.results[r.next];
    // `next` stops at the last index: two results are given as first, second, second. The return
    // copies the result, so the script can give it again.
    if (r.next + 1 < r.results.size()) ++r.next;
    return result;
  }
  if (otherwise_) return otherwise_(sent);
  return reply(404);
}

}  // namespace korvani::test
