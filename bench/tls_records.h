#pragma once
// Watching one direction of a TLS connection for its plaintext handshake records, so a
// relay can count ClientHellos and see the version a ServerHello chose.

#include <cstddef>
#include <string>

namespace korvani::bench {

class TlsRecords {
 public:
  // Takes the next bytes of the stream.
  void feed(const char* data, std::size_t size);

  int client_hellos() const { return client_hellos_; }
  // ServerHellos that chose TLS 1.3 (through the supported_versions extension).
  int tls13_server_hellos() const { return tls13_server_hellos_; }
  int server_hellos() const { return server_hellos_; }

 private:
  void record_done();

  std::string header_;    // the current record's header while incomplete
  std::size_t left_ = 0;  // body bytes of the current record still to come
  bool keep_ = false;     // the current record is a handshake record
  std::string body_;
  int client_hellos_ = 0;
  int server_hellos_ = 0;
  int tls13_server_hellos_ = 0;
};

// The protocol version a ServerHello message chose, e.g. 0x0304 for TLS 1.3; 0 when
// `message` is not a well-formed ServerHello.
int server_hello_version(const std::string& message);

}  // namespace korvani::bench
