// The service's date forms over arbitrary text: two dates split at the first NUL byte,
// each read, then the time between them.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "client/service_date.h"
#include "fuzz_checks.h"

using namespace korvani;

namespace {

void check(const std::optional<ServiceDate>& date) {
  if (!date) return;
  const std::string text = date->text();
  fuzz::require(text.size() == 10 && text[4] == '-' && text[7] == '-', "date text is YYYY-MM-DD");
  fuzz::require(date->date().ok(), "a date read is a real day");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A zone with a half-hour offset and summer time, so that local-time paths are taken.
  setenv("TZ", "America/St_Johns", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\0');
  const auto first = parse_korvani_date(Json(input.substr(0, split)));
  const auto second =
      split == std::string::npos ? first : parse_korvani_date(Json(input.substr(split + 1)));
  check(first);
  check(second);
  if (first && second) {
    const double there = seconds_between(*first, *second);
    const double back = seconds_between(*second, *first);
    fuzz::require(std::isfinite(there) && there == -back, "the time between is finite and odd");
  }
  return 0;
}
