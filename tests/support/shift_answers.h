#pragma once
// Answers of the shift history that many tests give, over the scripted transport; the same
// for the HTTPS fake service are in service_fixtures.h.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "support/scripted_transport.h"

namespace korvani::test {

inline constexpr std::string_view kChunkPath = "/actualshifts/past/";

// The date of a past-shifts chunk's path ("/actualshifts/past/2024-03-15"); no value for
// any other path.
inline std::optional<std::string> chunk_date(std::string_view path) {
  if (!path.starts_with(kChunkPath)) return std::nullopt;
  return std::string(path.substr(kChunkPath.size()));
}

// A list of one record, [{"Date":"<date>",<members>}].
inline std::string one_record_on(std::string_view date, std::string_view members) {
  return std::string(R"([{"Date":")") + std::string(date) + "\"," + std::string(members) + "}]";
}

// A handler that answers every call with `result`.
inline ScriptedTransport::Handler always(HttpResult result) {
  return [result = std::move(result)](const SentRequest&) { return result; };
}

// A handler under which each past-shifts chunk answers what `chunk` gives for its date, and
// every other call `others`.
inline ScriptedTransport::Handler by_chunk_date(std::function<HttpResult(const std::string&)> chunk,
                                                HttpResult others = reply_ok("[]")) {
  return [chunk = std::move(chunk), others = std::move(others)](const SentRequest& request) {
    const auto date = chunk_date(request.path());
    return date ? chunk(*date) : others;
  };
}

// Each chunk answers one record of two hours on its own date; every other call an empty list.
inline HttpResult one_record_a_chunk(const SentRequest& request) {
  const auto date = chunk_date(request.path());
  return reply_ok(date ? one_record_on(*date, R"("ActualShiftHours":2)") : "[]");
}

}  // namespace korvani::test
