/*
 * Relays each accepted loopback connection to the target port, holding every chunk in a queue
 * until its due time. One thread does all the relaying: each round of run() builds a poll set,
 * waits for a readable socket or the earliest due chunk, queues what arrived and then sends what
 * is due. That thread alone touches the relays, so they need no lock; only the atomic counts and
 * the stop flag are shared with the owner's thread.
 */
#include "latency_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tls_records.h"

namespace korvani::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Chunk {
  Clock::time_point due;
  std::string bytes;  // empty: the sender's end, passed on as a half close
};

// An end travels through the queue like data, so `reading` turns false one delay or more before
// `finished` turns true.
struct Direction {
  int from = -1;
  int to = -1;
  bool reading = true;    // the sender has not ended
  bool finished = false;  // its end has been passed on
  std::deque<Chunk> queue;
  TlsRecords tls;
};

// The two directions share two sockets crosswise, so closing each direction's `from` closes each
// socket exactly once.
struct Relay {
  Clock::time_point opened;
  Direction up;          // client to server
  Direction down;        // server to client
  bool answered = true;  // the server spoke since the client last sent
  bool broken = false;

  bool done() const { return broken || (up.finished && down.finished); }
  ~Relay() {
    close(up.from);
    close(down.from);
  }
};

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Without this, small writes would wait for the peer's acknowledgement (Nagle).
void no_delay(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished receiver
// into an error return; otherwise SIGPIPE could end the whole process.
bool send_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Returns null when either side fails, with whatever was opened closed again; on success the Relay
// owns both sockets.
std::unique_ptr<Relay> open_relay(int listener, int target_port) {
  const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return nullptr;
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in target = loopback(target_port);
  if (server < 0 ||
      connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    close(client);
    if (server >= 0) close(server);
    return nullptr;
  }
  no_delay(client);
  no_delay(server);
  auto relay = std::make_unique<Relay>();
  relay->opened = Clock::now();
  relay->up.from = relay->down.to = client;
  relay->up.to = relay->down.from = server;
  return relay;
}

// Passes on what is due; false when the receiver is gone.
bool deliver(Direction& direction, Clock::time_point now) {
  // Due times never decrease within a queue, so the first chunk that is not yet due ends the pass.
  while (!direction.queue.empty() && direction.queue.front().due <= now) {
    const Chunk& chunk = direction.queue.front();
    if (chunk.bytes.empty()) {
      // Only the sending half is closed: the opposite direction may still have data to carry.
      shutdown(direction.to, SHUT_WR);
      direction.finished = true;
    } else if (!send_all(direction.to, chunk.bytes)) {
      return false;
    }
    direction.queue.pop_front();
  }
  return true;
}

// Time left as ppoll wants it, for example 1.5 s as {1, 500000000}. An overdue chunk gives zero,
// since ppoll rejects a negative timeout.
timespec until(Clock::time_point due) {
  const auto left = std::max(Clock::duration::zero(), due - Clock::now());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// The parser's total runs for the whole connection, so only its growth is added. Flights count
// changes of turn: client, client, server, client makes two.
void note_client_bytes(Relay& relay, const char* data, std::size_t size, LiveCounts& counts) {
  const int before = relay.up.tls.client_hellos();
  relay.up.tls.feed(data, size);
  counts.client_hellos += relay.up.tls.client_hellos() - before;
  if (relay.answered) ++counts.client_flights;
  relay.answered = false;
}

void note_server_bytes(Relay& relay, const char* data, std::size_t size, LiveCounts& counts) {
  const int before = relay.down.tls.tls13_server_hellos();
  relay.down.tls.feed(data, size);
  counts.tls13 += relay.down.tls.tls13_server_hellos() - before;
  relay.answered = true;
}

// Queues what one side sent, due one way later; the client's first bytes also wait for the
// connect's round trip.
void receive(Relay& relay, bool up, std::chrono::microseconds one_way, LiveCounts& counts) {
  Direction& direction = up ? relay.up : relay.down;
  char buffer[65536];
  const ssize_t n = recv(direction.from, buffer, sizeof buffer, 0);
  if (n < 0 && errno == EINTR) return;
  const auto now = Clock::now();
  // With a one-way delay of 10 ms, bytes read 1 ms after opening count as sent at 20 ms and fall
  // due at 30 ms. From 20 ms on, the arrival time itself is used.
  const auto sent = up ? std::max(now, relay.opened + 2 * one_way) : now;
  if (n <= 0) {
    // A last flight the client closed after without waiting (TLS close_notify) is no round trip.
    if (up && !relay.answered) --counts.client_flights;
    // An ended socket stays readable, so polling it further would make the loop spin.
    direction.reading = false;
    // Queued behind the data with the same delay, the end cannot overtake it. Data chunks are
    // never empty, as n is above zero there.
    direction.queue.push_back({sent + one_way, {}});
    return;
  }
  const auto size = static_cast<std::size_t>(n);
  direction.queue.push_back({sent + one_way, std::string(buffer, size)});
  if (up) {
    note_client_bytes(relay, buffer, size, counts);
  } else {
    note_server_bytes(relay, buffer, size, counts);
  }
}

// Entry i describes descriptor i + 2 of the poll set. The pointer stays good when the relay list
// grows, because the list holds pointers to the relays.
struct Watched {
  Relay* relay;
  bool up;
};

// The descriptors to wait on (the wake-up pipe and the listener first) and the earliest due
// chunk.
std::vector<pollfd> poll_set(const std::vector<std::unique_ptr<Relay>>& relays, int wake,
                             int listener, std::vector<Watched>& watched,
                             std::optional<Clock::time_point>& next) {
  std::vector<pollfd> fds = {{wake, POLLIN, 0}, {listener, POLLIN, 0}};
  for (const auto& relay : relays) {
    for (bool up : {true, false}) {
      const Direction& direction = up ? relay->up : relay->down;
      if (direction.reading) {
        fds.push_back({direction.from, POLLIN, 0});
        watched.push_back({relay.get(), up});
      }
      // The front chunk is the earliest of its queue, so no other needs looking at.
      if (!direction.queue.empty() && (!next || direction.queue.front().due < *next)) {
        next = direction.queue.front().due;
      }
    }
  }
  return fds;
}

}  // namespace

LatencyProxy::LatencyProxy(int target_port, std::chrono::microseconds one_way)
    : target_port_(target_port), one_way_(one_way) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port 0 lets the kernel choose a free port, which getsockname then reads back.
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("the latency proxy cannot listen");
  }
  port_ = ntohs(address.sin_port);
  // Started last, because run() uses the listener and the pipe at once.
  thread_ = std::thread([this] { run(); });
}

LatencyProxy::~LatencyProxy() {
  stop_ = true;
  const char byte = 0;
  // The byte ends a ppoll that may have no timeout. The descriptors are closed only after the
  // join, when the thread no longer uses them.
  if (write(wake_[1], &byte, 1) < 0) {
    // the thread still sees stop_ at its next wake-up
  }
  thread_.join();
  for (int fd : {listener_, wake_[0], wake_[1]}) close(fd);
}

void LatencyProxy::run() {
  std::vector<std::unique_ptr<Relay>> relays;
  while (!stop_) {
    std::vector<Watched> watched;
    std::optional<Clock::time_point> next;
    auto fds = poll_set(relays, wake_[0], listener_, watched, next);
    // With nothing queued the wait has no time limit; a connection, data or the wake-up pipe ends
    // it.
    timespec wait = next ? until(*next) : timespec{};
    ppoll(fds.data(), fds.size(), next ? &wait : nullptr, nullptr);
    if (fds[0].revents != 0) break;
    if ((fds[1].revents & POLLIN) != 0) {
      if (auto relay = open_relay(listener_, target_port_)) {
        relays.push_back(std::move(relay));
        ++counts_.connections;
      }
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
      // Hang-ups and errors count too, not just POLLIN: recv then reports the end.
      if (fds[i].revents != 0) receive(*watched[i - 2].relay, watched[i - 2].up, one_way_, counts_);
    }
    const auto now = Clock::now();
    for (auto& relay : relays) {
      if (!deliver(relay->up, now) || !deliver(relay->down, now)) relay->broken = true;
    }
    // Removal comes after the receive loop, whose `watched` entries point into these relays.
    std::erase_if(relays, [](const auto& relay) { return relay->done(); });
  }
}

// Each counter is read and zeroed in one step, but the four are not one snapshot. A reset between
// a client's last flight and its close would leave client_flights at -1.
ProxyCounts LatencyProxy::take_counts() {
  return {counts_.connections.exchange(0), counts_.client_hellos.exchange(0),
          counts_.tls13.exchange(0), counts_.client_flights.exchange(0)};
}

}  // namespace korvani::bench
