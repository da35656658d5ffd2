#include "client/curl_transport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <expected>
#include <optional>
#include <string_view>

#include "client/curl_library.h"
#include "util/result.h"
#include "util/text.h"
#include "util/version.h"

namespace korvani {
namespace {

// Where the callbacks collect the body and count the header lines, and why they stopped.
struct Transfer {
  std::string body;
  std::size_t max_body = 0;
  bool too_large = false;
  std::size_t header_bytes = 0;
  std::size_t max_headers = 0;
  bool too_many_headers = false;
  std::string retry_after;  // of the last response head
};

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->max_body) {
    transfer->too_large = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// The value of `line` when it is the header `name`, without the white space around it.
std::optional<std::string_view> header_value(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
  if (!iequals(line.substr(0, name.size()), name)) return std::nullopt;
  std::string_view value = line.substr(name.size() + 1);
  const auto first = value.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::string_view();
  value = value.substr(first);
  return value.substr(0, value.find_last_not_of(" \t\r\n") + 1);
}

// Trailers of a chunked answer come here too, so an endless list of them ends like
// endless headers.
std::size_t count_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  transfer->header_bytes += bytes;
  if (transfer->header_bytes > transfer->max_headers) {
    transfer->too_many_headers = true;
    return 0;
  }
  const std::string_view line(data, bytes);
  // An interim answer (1xx) has its own head: only the last one's header counts.
  if (line.starts_with("HTTP/")) transfer->retry_after.clear();
  if (const auto value = header_value(line, "Retry-After")) transfer->retry_after = *value;
  return bytes;
}

// Frees curl's header list however the call ends.
class HeaderList {
 public:
  explicit HeaderList(const CurlLibrary& curl) : curl_(curl) {}
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  ~HeaderList() {
    if (list_ != nullptr) curl_.slist_free_all(list_);
  }

  void add(const std::string& line) {
    if (curl_slist* next = curl_.slist_append(list_, line.c_str())) list_ = next;
  }
  curl_slist* get() const { return list_; }

 private:
  const CurlLibrary& curl_;
  curl_slist* list_ = nullptr;
};

bool has_header(const Headers& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return iequals(header.first, name); });
}

bool breaks_line(const Headers& headers) {
  return std::any_of(headers.begin(), headers.end(), [](const auto& header) {
    return (header.first + header.second).find_first_of(std::string_view("\r\n\0", 3)) !=
           std::string::npos;
  });
}

// The caller's headers, with curl's own defaults that the caller did not ask for removed
// ("Name:" tells curl to send no such header).
void fill_headers(HeaderList& list, const Headers& headers, bool post) {
  for (const auto& [name, value] : headers) list.add(name + ": " + value);
  if (!has_header(headers, "Accept")) list.add("Accept:");
  if (post && !has_header(headers, "Content-Type")) list.add("Content-Type:");
  if (post) list.add("Expect:");
}

std::string size_text(std::size_t bytes) {
  if (bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
  if (bytes % (1u << 10) == 0) return fmt::format("{} KiB", bytes >> 10);
  return fmt::format("{} bytes", bytes);
}

// Texts that must never reach a failure description: the URL's query, the header values
// and the body.
bool reveals(std::string_view text, const std::string& url, const Headers& headers,
             const std::string& body) {
  auto holds = [&](std::string_view secret) {
    return !secret.empty() && text.find(secret) != std::string_view::npos;
  };
  const auto query = url.find('?');
  if (query != std::string::npos && holds(std::string_view(url).substr(query + 1))) return true;
  if (holds(body)) return true;
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return holds(header.second); });
}

std::unexpected<TransportFailure> failed(std::string reason, bool answered = false) {
  return std::unexpected(TransportFailure{std::move(reason), answered});
}

// Options set one after another: the first that libcurl does not take is kept, and those
// after it are not set.
class Options {
 public:
  Options(const CurlLibrary& lib, CURL* curl) : lib_(lib), curl_(curl) {}

  Options& number(CURLoption option, long value) {
    return take([&] { return lib_.set_long(curl_, option, value); });
  }
  Options& offset(CURLoption option, curl_off_t value) {
    return take([&] { return lib_.set_offset(curl_, option, value); });
  }
  Options& pointer(CURLoption option, const void* value) {
    return take([&] { return lib_.set_pointer(curl_, option, value); });
  }
  Options& callback(CURLoption option, curl_write_callback value) {
    return take([&] { return lib_.set_callback(curl_, option, value); });
  }

  // Nothing when every option took, else `what` with libcurl's words for the first refusal.
  Result<void> result(std::string_view what) const {
    if (code_ == CURLE_OK) return {};
    return failure(fmt::format("{}: {}", what, lib_.easy_strerror(code_)));
  }

 private:
  template <typename Set>
  Options& take(Set set) {
    if (code_ == CURLE_OK) code_ = set();
    return *this;
  }

  const CurlLibrary& lib_;
  CURL* curl_;
  CURLcode code_ = CURLE_OK;
};

}  // namespace

struct CurlTransport::Impl {
  const CurlLibrary& lib;
  CURL* curl = nullptr;
  char error[CURL_ERROR_SIZE] = {};
  Transfer transfer;

  explicit Impl(const CurlLibrary& library) : lib(library) {}
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (curl != nullptr) lib.easy_cleanup(curl);
  }

  // The options that hold for every call of this handle. Those that keep a call safe (the
  // protocols, no redirects, the certificate checks and the trust store) come first.
  Result<void> configure(const HttpSettings& settings) {
    Options options(lib, curl);
    options.pointer(CURLOPT_PROTOCOLS_STR, "http,https")
        .number(CURLOPT_FOLLOWLOCATION, 0L)
        .number(CURLOPT_SSL_VERIFYPEER, 1L)
        .number(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.ca_file.empty()) {
      options.pointer(CURLOPT_CAINFO, settings.ca_file.c_str())
          .pointer(CURLOPT_CAPATH, nullptr);  // the bundle replaces the system store
    }
    options.number(CURLOPT_NOSIGNAL, 1L)
        .pointer(CURLOPT_ERRORBUFFER, error)
        .pointer(CURLOPT_ACCEPT_ENCODING, "")
        // libcurl copies the text.
        .pointer(CURLOPT_USERAGENT, ("korvani/" + std::string(version())).c_str())
        .number(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))
        .callback(CURLOPT_WRITEFUNCTION, take_body)
        .pointer(CURLOPT_WRITEDATA, &transfer)
        .callback(CURLOPT_HEADERFUNCTION, count_header)
        .pointer(CURLOPT_HEADERDATA, &transfer)
        .offset(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.max_body));
    transfer.max_body = settings.max_body;
    transfer.max_headers = settings.max_headers;
    if (!settings.reuse_connections) {
      options.number(CURLOPT_FORBID_REUSE, 1L).number(CURLOPT_FRESH_CONNECT, 1L);
    }
    return options.result("the HTTP library could not be set up");
  }

  // The options of one call; every one of them is set again for the next.
  Result<void> prepare(const std::string& url, curl_slist* headers, const std::string* body,
                       long timeout_ms) {
    Options options(lib, curl);
    options.pointer(CURLOPT_URL, url.c_str());
    // Plain http only ever goes to a loopback service; through a proxy the password would
    // travel in the clear. "" turns off the proxy variables too; null restores them.
    const bool plain = iequals(std::string_view(url).substr(0, 7), "http://");
    options.pointer(CURLOPT_PROXY, plain ? "" : nullptr)
        .pointer(CURLOPT_HTTPHEADER, headers)
        .number(CURLOPT_TIMEOUT_MS, timeout_ms);
    if (body != nullptr) {
      options.offset(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()))
          .pointer(CURLOPT_POSTFIELDS, body->c_str());
    } else {
      options.number(CURLOPT_HTTPGET, 1L);
    }
    error[0] = '\0';
    transfer.body.clear();
    transfer.too_large = false;
    transfer.header_bytes = 0;
    transfer.too_many_headers = false;
    transfer.retry_after.clear();
    return options.result("the HTTP library could not prepare the request");
  }

  // The response, or a description of the failure that gives nothing secret away.
  HttpResult finish(CURLcode code, const std::string& url, const Headers& headers,
                    const std::string& body) {
    long status = 0;
    lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);  // a long, as libcurl writes it
    if (code == CURLE_OK) {
      return HttpResponse{status, std::move(transfer.body), std::move(transfer.retry_after)};
    }
    transfer.body.clear();
    const bool timed_out = code == CURLE_OPERATION_TIMEDOUT;
    const bool answered = status != 0 && !timed_out;
    if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED) {
      return failed("response larger than " + size_text(transfer.max_body), answered);
    }
    if (transfer.too_many_headers) {
      return failed("header lines larger than " + size_text(transfer.max_headers), answered);
    }
    std::string text = error[0] != '\0' ? error : lib.easy_strerror(code);
    if (reveals(text, url, headers, body)) text = lib.easy_strerror(code);
    return std::unexpected(TransportFailure{std::move(text), answered, timed_out});
  }
};

CurlTransport::CurlTransport(HttpSettings settings, LibraryLoader load_library)
    : settings_(std::move(settings)),
      load_library_(load_library != nullptr ? load_library : curl_library) {}

CurlTransport::~CurlTransport() = default;

HttpResult CurlTransport::post(const std::string& url, const Headers& headers,
                               const std::string& body, std::chrono::milliseconds timeout) {
  return perform(url, headers, &body, timeout);
}

HttpResult CurlTransport::get(const std::string& url, const Headers& headers,
                              std::chrono::milliseconds timeout) {
  return perform(url, headers, nullptr, timeout);
}

Result<void> CurlTransport::ready() {
  if (impl_) return {};
  const CurlLibrary* lib = load_library_();
  if (lib == nullptr) return failure("the HTTP library could not start");
  auto impl = std::make_unique<Impl>(*lib);
  impl->curl = lib->easy_init();
  if (impl->curl == nullptr) return failure("the HTTP library could not start");
  if (Result<void> configured = impl->configure(settings_); !configured) return configured;
  impl_ = std::move(impl);
  return {};
}

HttpResult CurlTransport::perform(const std::string& url, const Headers& headers,
                                  const std::string* body, std::chrono::milliseconds timeout) {
  if (breaks_line(headers)) return failed("a request header holds a line break");
  if (Result<void> started = ready(); !started) return failed(std::move(started.error()));
  const CurlLibrary& lib = impl_->lib;
  HeaderList list(lib);
  fill_headers(list, headers, body != nullptr);
  const Result<void> prepared =
      impl_->prepare(url, list.get(), body, std::max(1L, static_cast<long>(timeout.count())));
  HttpResult result = prepared ? impl_->finish(lib.easy_perform(impl_->curl), url, headers,
                                               body != nullptr ? *body : std::string())
                               : failed(prepared.error());
  // The list dies with this call: a handle that would still point at it is not used again.
  if (lib.set_pointer(impl_->curl, CURLOPT_HTTPHEADER, nullptr) != CURLE_OK) impl_.reset();
  return result;
}

}  // namespace korvani
