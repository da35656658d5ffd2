#include "report/calendar_uids.h"

#include <sodium.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "util/keyed_hash.h"

namespace korvani {
namespace {

using Digest = std::array<unsigned char, 16>;

// BLAKE2b of `parts`, each after its length in eight bytes, least significant first, so that
// no two lists of parts hash alike and every machine hashes alike. Unkeyed: the same on every
// run. No sodium_init(): it only chooses faster code for the same results.
Digest digest_of(std::initializer_list<std::string_view> parts) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, sizeof(Digest));
  for (const std::string_view part : parts) {
    std::array<unsigned char, 8> size{};
    for (std::size_t i = 0; i < size.size(); ++i) {
      size[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(part.size()) >> (8 * i));
    }
    crypto_generichash_update(&state, size.data(), size.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()),
                              part.size());
  }
  Digest digest{};
  crypto_generichash_final(&state, digest.data(), digest.size());
  return digest;
}

std::string_view bytes(const Digest& digest) {
  return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

std::string hex(const unsigned char* data, std::size_t size) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0xf];
  }
  return text;
}

// Digests come from the service's text: their table is hashed under the run's key, so that no
// answer can be made to fill one bucket.
struct DigestHash {
  std::size_t operator()(const Digest& digest) const { return keyed_hash(0, bytes(digest)); }
};

template <typename Value>
using DigestMap = std::unordered_map<Digest, Value, DigestHash>;

}  // namespace

CalendarUids::CalendarUids(std::string_view account) {
  const Digest digest = digest_of({"korvani account", account});
  account_ = hex(digest.data(), 8);
}

void CalendarUids::add(const EventNames& names) {
  const Digest shift = digest_of({"korvani shift", names.shift});
  const Digest times = digest_of({"korvani times", bytes(shift), names.times});
  const Digest content = digest_of({"korvani content", bytes(times), names.content});
  names_.push_back({shift, times, content});
}

std::vector<std::string> CalendarUids::uids() const {
  // The name each event goes by: 0 to 2 for its names, 3 when it shares all three.
  std::vector<std::size_t> level(names_.size(), 0);
  for (std::size_t name = 0; name < 3; ++name) {
    DigestMap<std::size_t> events;
    if (name == 0) events.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (level[i] == name) ++events[names_[i][name]];
    }
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (level[i] == name && events[names_[i][name]] > 1) level[i] = name + 1;
    }
  }
  DigestMap<std::size_t> numbered;
  std::vector<std::string> uids;
  uids.reserve(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    Digest digest{};
    if (level[i] < 3) {
      digest = names_[i][level[i]];
    } else {
      const std::string number = std::to_string(numbered[names_[i][2]]++);
      digest = digest_of({"korvani number", bytes(names_[i][2]), number});
    }
    uids.push_back(hex(digest.data(), digest.size()) + "-" + account_ + "@korvani");
  }
  return uids;
}

}  // namespace korvani
