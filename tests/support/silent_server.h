#pragma once
// A TCP port on 127.0.0.1 that takes connections and never says a word: no TLS handshake,
// no answer. What a client sees of a hung server.

namespace korvani::test {

class SilentServer {
 public:
  // Listens before it returns; the kernel completes each connection, nothing reads it.
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int port() const { return port_; }
  // True once anyone has connected (takes the waiting connections, without blocking).
  bool contacted() { return connections() > 0; }
  // How many connections have come so far, closed ones included (takes the waiting ones,
  // without blocking).
  int connections();

 private:
  int fd_ = -1;
  int port_ = 0;
  int connections_ = 0;
};

}  // namespace korvani::test
