#include "report/period.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvani {
namespace {

using namespace std::chrono;

std::string describe(LocalDateTime t) {
  hh_mm_ss<microseconds> time{t - floor<days>(t)};
  return fmt::format("{} {:02}:{:02}:{:02}.{:06}", date_text(t), time.hours().count(),
                     time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

TEST(PresetPeriod, EndsNowAndKeepsTheTimeOfDay) {
  struct Case {
    PeriodChoice choice;
    LocalDateTime now;
    const char* start;
  };
  const LocalDateTime mid_may = make_local(2024y / 5 / 15, 14h, 30min, 15s) + 250ms;
  const LocalDateTime leap_day = make_local(2024y / 2 / 29, 9h);
  const std::vector<Case> cases = {
      {PeriodChoice::last_365_days, mid_may, "2023-05-16 14:30:15.250000"},
      {PeriodChoice::last_30_days, mid_may, "2024-04-15 14:30:15.250000"},
      {PeriodChoice::this_month, mid_may, "2024-05-01 14:30:15.250000"},
      {PeriodChoice::this_year, mid_may, "2024-01-01 14:30:15.250000"},
      {PeriodChoice::last_365_days, leap_day, "2023-03-01 09:00:00.000000"},
      {PeriodChoice::last_30_days, leap_day, "2024-01-30 09:00:00.000000"},
      {PeriodChoice::this_month, leap_day, "2024-02-01 09:00:00.000000"},
      {PeriodChoice::last_30_days, make_local(2024y / 3 / 1), "2024-01-31 00:00:00.000000"},
      {PeriodChoice::this_month, make_local(2024y / 6 / 1, 8h), "2024-06-01 08:00:00.000000"},
      {PeriodChoice::this_year, make_local(2025y / 1 / 1, 23h, 59min, 59s),
       "2025-01-01 23:59:59.000000"},
  };
  for (const auto& c : cases) {
    Period period = preset_period(c.choice, c.now);
    EXPECT_EQ(describe(period.start), c.start) << describe(c.now);
    EXPECT_EQ(period.end, c.now);
  }
}

TEST(CustomPeriod, RunsFromMidnightToMidnight) {
  Period period = custom_period(2024y / 2 / 1, 2024y / 2 / 29);
  EXPECT_EQ(describe(period.start), "2024-02-01 00:00:00.000000");
  EXPECT_EQ(describe(period.end), "2024-02-29 00:00:00.000000");
}

}  // namespace
}  // namespace korvani
