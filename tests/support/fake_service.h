#pragma once
// An in-process HTTPS service on 127.0.0.1 for tests and the sample service: answers are
// scripted per method and path, and every request is recorded.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/transport.h"
#include "support/test_certificates.h"

namespace korvani::test {

// One request as it arrived.
struct RecordedRequest {
  std::string method;
  std::string path;   // without the query, as sent
  std::string query;  // raw text after "?", "" when none
  Headers headers;    // as sent, sorted by name
  std::string body;
  int connection = 0;  // 1 for the service's first TCP connection, 2 for the next, ...

  // The value of header `name` (any case), or no value when it was not sent.
  std::optional<std::string> header(std::string_view name) const;
};

// How the service answers one request.
struct Answer {
  int status = 200;
  std::string body{};
  std::string content_type = "application/json";
  Headers headers{};  // further response headers
  std::chrono::milliseconds delay{0};
  bool drop = false;                // close the connection without answering
  bool close_after_answer = false;  // answer with "Connection: close", then close
  bool truncated = false;           // announce one byte more than `body`, send `body`, then close
  bool chunked = false;             // send `body` in chunks of 64 KiB, with no Content-Length
  bool endless_trailers = false;    // send `body` as one chunk, then trailer lines without end
};

class FakeService {
 public:
  struct Options {
    int port = 0;  // 0: any free port
    CertKind cert = CertKind::trusted;
    std::chrono::seconds keep_alive_timeout{5};
  };
  using Handler = std::function<Answer(const RecordedRequest&)>;

  // Starts serving before it returns. Unscripted requests get 404 with an empty body.
  FakeService();
  explicit FakeService(Options options);
  // Stops the service; waits for connections still kept alive by a client, up to the
  // keep-alive time-out, so destroy clients first.
  ~FakeService();
  FakeService(const FakeService&) = delete;
  FakeService& operator=(const FakeService&) = delete;

  int port() const;
  std::string base_url() const;  // "https://127.0.0.1:<port>"
  std::string ca_file() const;   // PEM file of the authority; exists while the service does

  // `method` and `path` answer with `answers` in turn, the last one for every later request.
  void script(const std::string& method, const std::string& path, std::vector<Answer> answers);
  void script(const std::string& method, const std::string& path, Answer answer);
  // `method` and `path` answer with what `handler` returns (called on a service thread).
  void on(const std::string& method, const std::string& path, Handler handler);
  // Answers every request that nothing above answers.
  void otherwise(Handler handler);

  std::vector<RecordedRequest> requests() const;
  // The paths of all requests, in order, with "?query" when there was one.
  std::vector<std::string> targets() const;
  void clear_requests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace korvani::test
