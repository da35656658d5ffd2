#include "support/fake_service.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "util/text.h"

namespace korvani::test {
namespace {

constexpr const char* kHost = "127.0.0.1";

// Headers that cpp-httplib adds to a request itself.
bool added_by_server(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

// Which TCP connection a request came on: a number kept in the connection's TLS session.
int connection_id(const httplib::Request& req, int& last_id) {
  // Static, so that one slot is reserved for the whole process; a new index on each call would
  // never find the number stored before.
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  auto* ssl = const_cast<SSL*>(req.ssl);
  if (ssl == nullptr) return 0;
  auto id = reinterpret_cast<std::intptr_t>(SSL_get_ex_data(ssl, index));
  // An unset slot reads as null, so 0 means the connection has no number yet, and numbers start at
  // 1. The number itself is stored as the pointer value, so there is nothing to free. The caller
  // holds the mutex, since last_id is shared.
  if (id == 0) {
    id = ++last_id;
    SSL_set_ex_data(ssl, index, reinterpret_cast<void*>(id));
  }
  return static_cast<int>(id);
}

void close_socket(const httplib::Request& req) {
  // Shuts down both directions but leaves the descriptor open, because the library still owns it
  // and closes it later.
  if (req.ssl != nullptr) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
}

std::string make_temp_dir() {
  const auto base = std::filesystem::temp_directory_path() / "korvani-fake-XXXXXX";
  std::string path = base.string();
  // mkdtemp overwrites the six X in place, hence the writable string.
  if (::mkdtemp(path.data()) == nullptr) throw std::runtime_error("fake service: no temp dir");
  return path;
}

template <typename T, typename Read>
std::unique_ptr<T, void (*)(T*)> read_pem(const std::string& text, Read read, void (*free)(T*)) {
  // The BIO reads from text without copying it, so it must be freed while text is still alive.
  // That happens before the check below, so a throw does not leak it.
  BIO* bio = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
  std::unique_ptr<T, void (*)(T*)> value(read(bio, nullptr, nullptr, nullptr), free);
  BIO_free(bio);
  if (!value) throw std::runtime_error("fake service: unreadable PEM");
  return value;
}

// A scripted sequence or a handler for one method and path.
struct Route {
  std::vector<Answer> answers;
  // Index of the next answer. It keeps growing past the end, and choose() holds it to the last
  // one.
  std::size_t next = 0;
  FakeService::Handler handler;
};

}  // namespace

// Returns the first match when a header is repeated; nullopt tells a missing header from an empty
// one.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (iequals(key, name)) return value;
  }
  return std::nullopt;
}

struct FakeService::Impl {
  std::string dir;
  std::string ca_file;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  int port = 0;

  // Guards the routes, the fallback, the requests and last_connection.
  mutable std::mutex mutex;
  std::map<std::pair<std::string, std::string>, Route> routes;
  Handler fallback;
  std::vector<RecordedRequest> requests;
  int last_connection = 0;

  RecordedRequest record(const httplib::Request& req) {
    RecordedRequest rec{req.method, req.target, "", {}, req.body, 0};
    // The target is split at the first question mark and not decoded: "/a?b=1" gives the path "/a"
    // and the query "b=1". Without a mark the path is the whole target.
    if (const auto mark = req.target.find('?'); mark != std::string::npos) {
      rec.path = req.target.substr(0, mark);
      rec.query = req.target.substr(mark + 1);
    }
    for (const auto& [name, value] : req.headers) {
      if (!added_by_server(name)) rec.headers.emplace_back(name, value);
    }
    std::lock_guard lock(mutex);
    rec.connection = connection_id(req, last_connection);
    requests.push_back(rec);
    return rec;
  }

  // The scripted answer, or the handler that gives it; the handler runs unlocked.
  Answer choose(const RecordedRequest& rec) {
    Handler handler;
    {
      std::lock_guard lock(mutex);
      auto route = routes.find({rec.method, rec.path});
      if (route != routes.end() && !route->second.answers.empty()) {
        Route& r = route->second;
        // The last answer repeats: with two answers, three requests get the first, the second and
        // the second again.
        return r.answers[std::min(r.next++, r.answers.size() - 1)];
      }
      // A route that was found uses its own handler even when that is empty, so a script with no
      // answers gives 404 and not the fallback. The handler is copied out so that it can run
      // unlocked and may itself call script() or requests(), which take the same mutex.
      handler = route != routes.end() ? route->second.handler : fallback;
    }
    return handler ? handler(rec) : Answer{.status = 404, .content_type = "text/plain"};
  }

  void serve(const httplib::Request& req, httplib::Response& res) {
    // Recorded before any delay or drop, so a test sees the request even if no answer reaches the
    // client.
    const Answer answer = choose(record(req));
    if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
    if (answer.drop) return close_socket(req);  // the answer is then written to nothing
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    // The first flag set in this order decides how the body is sent; the others are then ignored.
    if (answer.truncated) return send_truncated(answer, res);
    if (answer.chunked) return send_chunked(answer, res);
    if (answer.endless_trailers) return send_endless_trailers(answer, res);
    if (!answer.close_after_answer) return res.set_content(answer.body, answer.content_type);
    // The releaser runs once the answer has been written. The header tells the client
    // first, so that it never sends the next request into a closing connection.
    res.set_header("Connection", "close");
    const int fd = SSL_get_fd(req.ssl);
    res.set_content_provider(
        answer.body.size(), answer.content_type,
        [body = answer.body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          sink.write(body.data() + offset, length);
          return true;
        },
        [fd](bool) { ::shutdown(fd, SHUT_RDWR); });
  }

  // The provider gives up once the body is out, so the answer stops short of its
  // Content-Length and the server closes the connection.
  static void send_truncated(const Answer& answer, httplib::Response& res) {
    // Announces one byte more than there is. For a body of 10 bytes the length is 11: the first
    // call writes all 10, the next comes with offset 10 and returns false.
    res.set_content_provider(
        answer.body.size() + 1, answer.content_type,
        [body = answer.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset >= body.size()) return false;
          sink.write(body.data() + offset, body.size() - offset);
          return true;
        });
  }

  static void send_chunked(const Answer& answer, httplib::Response& res) {
    res.set_chunked_content_provider(
        answer.content_type, [body = answer.body](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= body.size()) {
            sink.done();
            return true;
          }
          // At most 64 KiB a call, so a body of 150000 bytes goes out as 65536, 65536 and 18928.
          return sink.write(body.data() + offset,
                            std::min<std::size_t>(64 << 10, body.size() - offset));
        });
  }

  // The chunked framing written by hand, since the library has no trailers: the body as one
  // chunk, the last chunk, then trailer lines until the client gives up.
  static void send_endless_trailers(const Answer& answer, httplib::Response& res) {
    res.set_header("Transfer-Encoding", "chunked");
    // The body "hello" gives "5\r\nhello\r\n0\r\n". The empty line that would end the trailers is
    // never sent.
    const std::string head = fmt_hex(answer.body.size()) + "\r\n" + answer.body + "\r\n0\r\n";
    res.set_content_provider(
        answer.content_type, [head](std::size_t offset, httplib::DataSink& sink) {
          // The offset counts the bytes already written, so only the first call sends the head.
          // Once the client is gone, write returns false and that ends the answer.
          if (offset == 0) return sink.write(head.data(), head.size());
          const std::string line = "X-Padding: " + std::string(1000, 'x') + "\r\n";
          return sink.write(line.data(), line.size());
        });
  }

  static std::string fmt_hex(std::size_t n) {
    char text[32];
    std::snprintf(text, sizeof text, "%zx", n);
    return text;
  }

  void start(const Options& options) {
    const TestCertificates certs = make_test_certificates(options.cert);
    dir = make_temp_dir();
    ca_file = dir + "/ca.pem";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // client can be told of it.
    std::ofstream(ca_file) << certs.ca_pem;
    auto cert = read_pem<X509>(certs.server_cert_pem, PEM_read_bio_X509, X509_free);
    auto key = read_pem<EVP_PKEY>(certs.server_key_pem, PEM_read_bio_PrivateKey, EVP_PKEY_free);
    // OpenSSL takes its own references to the certificate and the key, so cert and key may be
    // freed when start returns.
    server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    if (!server->is_valid()) throw std::runtime_error("fake service: TLS setup failed");
    configure(options);
    // bind_to_port only says whether it worked, so its result is turned into the port or -1, and
    // one check below covers both ways of binding.
    port = options.port == 0 ? server->bind_to_any_port(kHost)
                             : (server->bind_to_port(kHost, options.port) ? options.port : -1);
    if (port <= 0) throw std::runtime_error("fake service: cannot bind 127.0.0.1");
    thread = std::thread([this] { server->listen_after_bind(); });
    // stop() is ignored until the server runs, so wait for that.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void configure(const Options& options) {
    // Without these, every answer waits for Nagle's delay and a kept-alive connection is
    // closed after five requests.
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(1000);
    server->set_keep_alive_timeout(options.keep_alive_timeout.count());
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    // The pattern matches every path; telling paths apart is left to choose().
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Patch(".*", handler);
    server->Delete(".*", handler);
  }

  ~Impl() {
    // The thread is joined before the members go, since requests being served still use them. The
    // checks matter when start() threw halfway and left no server, thread or folder.
    if (server) server->stop();
    if (thread.joinable()) thread.join();
    if (!dir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }
};

FakeService::FakeService() : FakeService(Options{}) {}

FakeService::FakeService(Options options) : impl_(std::make_unique<Impl>()) {
  // A dropped connection must not end the test process when the service writes to it.
  std::signal(SIGPIPE, SIG_IGN);
  impl_->start(options);
}

FakeService::~FakeService() = default;

int FakeService::port() const { return impl_->port; }

std::string FakeService::base_url() const {
  return "https://" + std::string(kHost) + ":" + std::to_string(impl_->port);
}

std::string FakeService::ca_file() const { return impl_->ca_file; }

void FakeService::script(const std::string& method, const std::string& path,
                         std::vector<Answer> answers) {
  std::lock_guard lock(impl_->mutex);
  // Replaces whatever the route had, a handler included, and starts again at the first answer.
  impl_->routes[{method, path}] = Route{std::move(answers), 0, nullptr};
}

void FakeService::script(const std::string& method, const std::string& path, Answer answer) {
  script(method, path, std::vector<Answer>{std::move(answer)});
}

void FakeService::on(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[{method, path}] = Route{{}, 0, std::move(handler)};
}

void FakeService::otherwise(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->fallback = std::move(handler);
}

std::vector<RecordedRequest> FakeService::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::vector<std::string> FakeService::targets() const {
  std::vector<std::string> out;
  for (const RecordedRequest& rec : requests()) {
    // A target that ends in a bare question mark comes back without it, because its query is
    // empty.
    out.push_back(rec.query.empty() ? rec.path : rec.path + "?" + rec.query);
  }
  return out;
}

void FakeService::clear_requests() {
  std::lock_guard lock(impl_->mutex);
  // Only the record is cleared: scripts go on where they were, and connection numbers keep
  // counting.
  impl_->requests.clear();
}

}  // namespace korvani::test
