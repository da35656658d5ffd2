/*
 * Reads environment variables and the local clock afresh at each call and keeps no state; an unset
 * variable stays distinct from an empty one, except through filled_env, which gives no value for
 * either.
 */
#include "app/process/environment.h"

#include <cstdlib>
#include <ctime>

namespace korvani {

std::optional<std::string> env_value(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> filled_env(const char* name) {
  auto value = env_value(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

double timeout_scale() {
  const auto text = filled_env("KORVANI_TEST_TIMEOUT_SCALE");
  const double value = text ? std::strtod(text->c_str(), nullptr) : 1;
  // Text that is no number reads as 0, and NaN fails both comparisons, so either gives 1, as 0, -2
  // and 1.5 do.
  return value > 0 && value <= 1 ? value : 1;
}

TerminalEnvironment terminal_environment() {
  return {.no_color = env_value("NO_COLOR"),
          .term = env_value("TERM"),
          .lc_all = env_value("LC_ALL"),
          .lc_ctype = env_value("LC_CTYPE"),
          .lang = env_value("LANG")};
}

LocalDateTime local_now() {
  using namespace std::chrono;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  // tm_year counts from 1900 and tm_mon from 0: 125 and 0 give January 2025.
  const auto date = year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
                    day(static_cast<unsigned>(local.tm_mday));
  return make_local(date, hours(local.tm_hour), minutes(local.tm_min), seconds(local.tm_sec)) +
         microseconds(now.tv_nsec / 1000);
}

}  // namespace korvani
