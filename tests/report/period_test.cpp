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
      {.choice = PeriodChoice::last_365_days,
       .now = mid_may,
       .start = "2023-05-16 14:30:15.250000"},
      {.choice = PeriodChoice::last_30_days, .now = mid_may, .start = "2024-04-15 14:30:15.250000"},
      {.choice = PeriodChoice::this_month, .now = mid_may, .start = "2024-05-01 14:30:15.250000"},
      {.choice = PeriodChoice::this_year, .now = mid_may, .start = "2024-01-01 14:30:15.250000"},
      {.choice = PeriodChoice::last_365_days,
       .now = leap_day,
       .start = "2023-03-01 09:00:00.000000"},
      {.choice = PeriodChoice::last_30_days,
       .now = leap_day,
       .start = "2024-01-30 09:00:00.000000"},
      {.choice = PeriodChoice::this_month, .now = leap_day, .start = "2024-02-01 09:00:00.000000"},
      {.choice = PeriodChoice::last_30_days,
       .now = make_local(2024y / 3 / 1),
       .start = "2024-01-31 00:00:00.000000"},
      {.choice = PeriodChoice::this_month,
       .now = make_local(2024y / 6 / 1, 8h),
       .start = "2024-06-01 08:00:00.000000"},
      {.choice = PeriodChoice::this_year,
       .now = make_local(2025y / 1 / 1, 23h, 59min, 59s),
       .start = "2025-01-01 23:59:59.000000"},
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
