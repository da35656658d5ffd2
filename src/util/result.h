#pragma once
// The one way a call that can fail says why: its value, or a few words on what went wrong.
// Where a caller branches on the kind of failure, the error is an enum of the kinds instead
// (std::expected<T, Kind>, beside a function that words each kind): words are never compared.
// Calls with nothing to tell beyond success or failure keep a bool or an optional.

#include <expected>
#include <string>
#include <utility>

namespace korvani {

template <class T>
using Result = std::expected<T, std::string>;

// The failure of a Result, from the words that say why.
inline std::unexpected<std::string> failure(std::string why) {
  return std::unexpected(std::move(why));
}

}  // namespace korvani
