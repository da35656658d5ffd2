#pragma once
// A service that says it is busy (429, 503): how long it asks to be left alone, and what a
// retrieval does about it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "client/transport.h"

namespace korvani {

// The longest wait a retrieval sits out before it asks once more.
inline constexpr std::chrono::seconds kLongestWait{10};

// The wait a Retry-After `value` asks for as of `now`: its seconds (digits only; beyond a
// billion read as a billion), or the time from `now` to its HTTP date ("Sun, 06 Nov 1994
// 08:49:37 GMT"), rounded up, 0 once past. No value for an empty value or any other text.
std::optional<std::chrono::seconds> retry_after_wait(std::string_view value,
                                                     std::chrono::system_clock::time_point now);

// What a retrieval does with one answer.
struct BusyAnswer {
  enum class Next { take, retry, stop };
  // take: the answer is what the call came to (not busy, or a 503 that names no wait);
  // retry: ask again once after `wait`; stop: the call failed for `failure` and no later
  // call is made, for `stop`.
  Next next = Next::take;
  std::chrono::seconds wait{0};
  std::string failure{};
  std::string stop{};
};

// How a retrieval answers `result` at `now`: a 429 or 503 with a wait of at most
// kLongestWait is retried once after it; a longer wait, or a 429 without one, stops the
// retrieval. `waited`: the answer is to the retry after that wait, so a 429 or 503 stops it.
BusyAnswer busy_answer(const HttpResult& result, std::chrono::system_clock::time_point now,
                       std::optional<std::chrono::seconds> waited = std::nullopt);

}  // namespace korvani
