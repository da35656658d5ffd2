#include "util/keyed_hash.h"

#include <sodium.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace korvani {
namespace {

using Key = std::array<unsigned char, crypto_shorthash_KEYBYTES>;

// No sodium_init(): it prepares the library's random source and its faster code paths for
// other primitives, and crypto_shorthash() needs neither.
Key draw_key() {
  Key key{};
  std::size_t filled = 0;
  while (filled < key.size()) {
    const ssize_t got = getrandom(key.data() + filled, key.size() - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (errno != EINTR) {
      break;
    }
  }
  if (filled < key.size()) {
    // A kernel without getrandom().
    std::ifstream random("/dev/urandom", std::ios::binary);
    random.read(reinterpret_cast<char*>(key.data()), static_cast<std::streamsize>(key.size()));
  }
  return key;
}

// Drawn on first use, so that a run that never hashes pays nothing.
const Key& run_key() {
  static const Key key = draw_key();
  return key;
}

std::uint64_t siphash(const unsigned char* data, std::size_t size) {
  std::array<unsigned char, crypto_shorthash_BYTES> out{};
  crypto_shorthash(out.data(), data, size, run_key().data());
  std::uint64_t hash = 0;
  std::memcpy(&hash, out.data(), sizeof hash);
  return hash;
}

}  // namespace

std::uint64_t keyed_hash(std::uint64_t prefix, std::string_view bytes) {
  // Nearly all inputs are short and joined on the stack; a long one is hashed first, so that
  // it is never copied.
  constexpr std::size_t kOnStack = 128;
  std::array<unsigned char, sizeof prefix + kOnStack> joined;
  std::memcpy(joined.data(), &prefix, sizeof prefix);
  if (bytes.size() > kOnStack) {
    const std::uint64_t whole =
        siphash(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::memcpy(joined.data() + sizeof prefix, &whole, sizeof whole);
    return siphash(joined.data(), sizeof prefix + sizeof whole);
  }
  if (!bytes.empty()) std::memcpy(joined.data() + sizeof prefix, bytes.data(), bytes.size());
  return siphash(joined.data(), sizeof prefix + bytes.size());
}

}  // namespace korvani
