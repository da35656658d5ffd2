#pragma once
// The program's transport: HTTPS requests over libcurl, one kept-alive connection.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "client/transport.h"
#include "util/result.h"

namespace korvani {

struct CurlLibrary;

struct HttpSettings {
  std::string ca_file{};          // PEM bundle used instead of the system store; "" = system
  bool reuse_connections = true;  // off only for benchmarks
  // Far above any real answer; each bound fails only the call that passes it.
  std::size_t max_body = 8u << 20;
  std::size_t max_headers = 64u << 10;  // the header lines and any trailer lines, together
};

// Verification of certificates and host names is always on; redirects are never
// followed; a plain-http address is never reached through a proxy; compressed answers are
// accepted. Nothing is initialised before the first request. Calls are strictly one after another
// and share one kept-alive connection while the server allows it.
//
// A request carries `headers` and, beyond them, only Host, User-Agent, Accept-Encoding
// and (for post) Content-Length: no default Accept. A header holding a line break is
// refused without sending anything. Time-outs cover the whole call; a call that runs out
// of time fails with `timed_out`. An answer's Retry-After header is kept with it. A body
// past `max_body` (after decompression), or header and trailer lines past `max_headers`,
// end the call with an error. Without libcurl (it is opened by the first request) every
// call fails with "the HTTP library could not start"; an option that libcurl does not take
// (the protocols allowed, the certificate checks, any other) ends the call before anything is
// sent.
class CurlTransport : public Transport {
 public:
  // Where the first request finds libcurl's table: curl_library(), or a test's own.
  using LibraryLoader = const CurlLibrary* (*)();

  explicit CurlTransport(HttpSettings settings, LibraryLoader load_library = nullptr);
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  HttpResult post(const std::string& url, const Headers& headers, const std::string& body,
                  std::chrono::milliseconds timeout) override;
  HttpResult get(const std::string& url, const Headers& headers,
                 std::chrono::milliseconds timeout) override;

 private:
  struct Impl;
  // Opens libcurl and creates the handle on first use, so start-up pays nothing for the
  // network; why not when libcurl cannot be loaded or started, or refuses an option.
  Result<void> ready();
  // `body` null: a GET.
  HttpResult perform(const std::string& url, const Headers& headers, const std::string* body,
                     std::chrono::milliseconds timeout);

  std::unique_ptr<Impl> impl_;
  HttpSettings settings_;
  LibraryLoader load_library_;
};

}  // namespace korvani
