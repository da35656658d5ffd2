/*
 * Listens on loopback and leaves connecting to the kernel, which completes handshakes into the
 * backlog without any accept. Connections are taken, counted and closed only when a test asks for
 * the number.
 */
#include "support/silent_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace korvani::test {

SilentServer::SilentServer() {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // The port stays 0, so the kernel picks a free one and getsockname reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(fd_, 64) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    // A constructor that throws gets no destructor call, so the socket is closed here.
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("silent server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() { ::close(fd_); }

int SilentServer::connections() {
  // The listening socket is non-blocking: the loop ends when no connection is waiting.
  for (int connection; (connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    ::close(connection);
    // The total carries over between calls. Counting also closes the connection, so a client still
    // waiting on it no longer sees a silent server.
    ++connections_;
  }
  return connections_;
}

}  // namespace korvani::test
