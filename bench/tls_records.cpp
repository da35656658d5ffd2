/*
 * Cuts a TLS byte stream into records and counts the hello messages that begin the handshake ones.
 * feed() keeps its place between calls, so a record may arrive in pieces of any size;
 * record_done() looks at the finished body and makes ready for the next header.
 */
#include "tls_records.h"

#include <algorithm>

namespace korvani::bench {
namespace {

constexpr unsigned char kHandshake = 0x16;
constexpr unsigned char kClientHello = 0x01;
constexpr unsigned char kServerHello = 0x02;
constexpr int kSupportedVersions = 0x002b;
constexpr int kTls13 = 0x0304;

int byte_at(const std::string& text, std::size_t at) {
  // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would come out
  // negative.
  return static_cast<unsigned char>(text[at]);
}

int u16(const std::string& text, std::size_t at) {
  return byte_at(text, at) << 8 | byte_at(text, at + 1);
}

}  // namespace

void TlsRecords::feed(const char* data, std::size_t size) {
  while (size > 0) {
    if (header_.size() < 5) {
      const std::size_t take = std::min(size, 5 - header_.size());
      header_.append(data, take);
      data += take;
      size -= take;
      if (header_.size() < 5) return;
      // Header bytes 3 and 4 hold the body's length, high byte first: 0x01 0x02 is 258.
      left_ = static_cast<std::size_t>(u16(header_, 3));
      keep_ = byte_at(header_, 0) == kHandshake;
      body_.clear();
    }
    const std::size_t take = std::min(size, left_);
    // Other records are only counted past, so their bytes take no memory.
    if (keep_) body_.append(data, take);
    data += take;
    size -= take;
    left_ -= take;
    // A record with an empty body ends here in the same pass that completed its header, as `left_`
    // is already 0.
    if (left_ == 0) record_done();
  }
}

void TlsRecords::record_done() {
  if (keep_ && !body_.empty()) {
    if (byte_at(body_, 0) == kClientHello) ++client_hellos_;
    if (byte_at(body_, 0) == kServerHello) {
      ++server_hellos_;
      if (server_hello_version(body_) == kTls13) ++tls13_server_hellos_;
    }
  }
  // An empty header is what makes feed() read the next bytes as a new record.
  header_.clear();
}

// Type (1), length (3), legacy version (2), random (32), session id, cipher suite (2),
// compression (1), then the extensions.
int server_hello_version(const std::string& message) {
  if (message.size() < 39 || byte_at(message, 0) != kServerHello) return 0;
  const int legacy = u16(message, 4);
  // The session id's length is at 38 and its bytes start at 39; the 3 more are cipher suite and
  // compression. A 32-byte id puts the extensions' length at 74.
  std::size_t at = 39 + static_cast<std::size_t>(byte_at(message, 38)) + 3;
  if (at + 2 > message.size()) return legacy;
  // The declared length is capped by the bytes present, so the loop never reads past a message
  // that was cut short.
  const std::size_t end =
      std::min(message.size(), at + 2 + static_cast<std::size_t>(u16(message, at)));
  for (at += 2; at + 4 <= end;) {
    const int type = u16(message, at);
    const auto length = static_cast<std::size_t>(u16(message, at + 2));
    if (type == kSupportedVersions && length == 2 && at + 6 <= end) return u16(message, at + 4);
    at += 4 + length;
  }
  return legacy;
}

}  // namespace korvani::bench
