#pragma once
// A loopback TCP relay that behaves like a slow network: every chunk is delivered a fixed
// one-way delay after it arrived, in both directions, and a new connection's first bytes
// wait one extra round trip (the connect a real network would cost). It counts what passes.

#include <atomic>
#include <chrono>
#include <thread>

namespace korvani::bench {

struct ProxyCounts {
  int connections = 0;    // TCP connections accepted
  int client_hellos = 0;  // TLS handshakes begun
  int tls13 = 0;          // ServerHellos that chose TLS 1.3
  // Times a client sent after the other side had answered (or first on a connection), not
  // counting a last one it closed after without waiting: the round trips the conversation
  // needed on top of the connects.
  int client_flights = 0;
};

// The counts as the relay thread keeps them.
struct LiveCounts {
  std::atomic<int> connections{0};
  std::atomic<int> client_hellos{0};
  std::atomic<int> tls13{0};
  std::atomic<int> client_flights{0};
};

class LatencyProxy {
 public:
  // Relays to 127.0.0.1:`target_port`; runs on its own thread until destroyed.
  LatencyProxy(int target_port, std::chrono::microseconds one_way);
  ~LatencyProxy();
  LatencyProxy(const LatencyProxy&) = delete;
  LatencyProxy& operator=(const LatencyProxy&) = delete;

  int port() const { return port_; }
  // The counts since the last reset; call while no connection is open.
  ProxyCounts take_counts();

 private:
  void run();

  int target_port_;
  std::chrono::microseconds one_way_;
  int listener_ = -1;
  int port_ = 0;
  int wake_[2] = {-1, -1};
  std::atomic<bool> stop_{false};
  LiveCounts counts_;
  std::thread thread_;
};

}  // namespace korvani::bench
