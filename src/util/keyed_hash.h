#pragma once
// A hash that whoever writes the input cannot steer: SipHash-2-4 under a key drawn at random
// once per run, for tables filled with text from elsewhere.

#include <cstdint>
#include <string_view>

namespace korvani {

// SipHash-2-4 of the eight bytes of `prefix` followed by `bytes`. The key is drawn from the
// kernel's random source on the first call, not before. Thread-safe; never throws.
std::uint64_t keyed_hash(std::uint64_t prefix, std::string_view bytes);

}  // namespace korvani
