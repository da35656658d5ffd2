/*
 * Checks how a choice of dates, given as a preset, a year, a month or a pair of dates, becomes a
 * Period with a start and an end in local time. Each case passes its own clock value, so no result
 * depends on the day the tests run. Rolling presets keep the clock's time of day, while weeks,
 * quarters and given dates run from midnight to midnight, the end being the midnight that opens
 * the last day. Typed text goes through the parsers first; what they return is then resolved
 * against the clock. Separate checks refuse a period that begins in the future or leaves the
 * four-digit calendar.
 */
#include "report/period.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/messages.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace test::message;

// Splits the time at the start of its day and prints both parts down to the microsecond, so a test
// sees a time of day that was wrongly kept or dropped. A quarter of a second past 14:30:15 reads
// "14:30:15.250000".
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
  // The fraction of a second is there to show that the start keeps the whole time of day, not just
  // hours and minutes.
  const LocalDateTime mid_may = make_local(2024y / 5 / 15, 14h, 30min, 15s) + 250ms;
  const LocalDateTime leap_day = make_local(2024y / 2 / 29, 9h);
  // The rolling choices count days, not calendar steps. 365 days before 15 May 2024 is 16 May
  // 2023, because 29 February 2024 lies between; 365 days before that leap day itself is 1 March
  // 2023. This month and this year move to the first day but keep the time of day as well.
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

// Last week and last month are the whole units before the one that holds now, and this week stops
// at today. A Sunday still belongs to the week begun on the Monday before: on 3 March 2024 this
// week starts on 26 February, so last week is 19 to 25 February.
TEST(CalendarPeriod, CountsWholeDaysOfMonthsAndIsoWeeks) {
  struct Case {
    const char* name;
    PeriodChoice choice;
    LocalDateTime now;
    const char* first;  // date text of the start, at midnight
    const char* last;   // and of the end, at midnight
  };
  // 2024-01-01 and 2024-07-01 are Mondays; 2024-02-29 is a Thursday; 2024-03-03 a Sunday.
  const Case cases[] = {
      {.name = "last month on the first of a month",
       .choice = PeriodChoice::last_month,
       .now = make_local(2024y / 3 / 1, 0h, 0min, 1s),
       .first = "2024-02-01",
       .last = "2024-02-29"},
      {.name = "last month on 1 January",
       .choice = PeriodChoice::last_month,
       .now = make_local(2024y / 1 / 1, 12h),
       .first = "2023-12-01",
       .last = "2023-12-31"},
      {.name = "last month on 29 February",
       .choice = PeriodChoice::last_month,
       .now = make_local(2024y / 2 / 29, 12h),
       .first = "2024-01-01",
       .last = "2024-01-31"},
      {.name = "last week on a Monday",
       .choice = PeriodChoice::last_week,
       .now = make_local(2024y / 7 / 1, 9h),
       .first = "2024-06-24",
       .last = "2024-06-30"},
      {.name = "last week on a Sunday",
       .choice = PeriodChoice::last_week,
       .now = make_local(2024y / 3 / 3, 23h),
       .first = "2024-02-19",
       .last = "2024-02-25"},
      {.name = "last week on 1 January",
       .choice = PeriodChoice::last_week,
       .now = make_local(2024y / 1 / 1, 9h),
       .first = "2023-12-25",
       .last = "2023-12-31"},
      {.name = "this week on a Monday is one day",
       .choice = PeriodChoice::this_week,
       .now = make_local(2024y / 7 / 1, 9h),
       .first = "2024-07-01",
       .last = "2024-07-01"},
      {.name = "this week on a Sunday",
       .choice = PeriodChoice::this_week,
       .now = make_local(2024y / 3 / 3, 23h),
       .first = "2024-02-26",
       .last = "2024-03-03"},
      {.name = "this week across 29 February",
       .choice = PeriodChoice::this_week,
       .now = make_local(2024y / 3 / 1, 9h),
       .first = "2024-02-26",
       .last = "2024-03-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Period period = preset_period(c.choice, c.now);
    // The clock values carry a time of day, so an exact midnight here shows that it was dropped at
    // both ends.
    EXPECT_EQ(describe(period.start), std::string(c.first) + " 00:00:00.000000");
    EXPECT_EQ(describe(period.end), std::string(c.last) + " 00:00:00.000000");
  }
}

// A past month runs to its own last day, which depends on the year: February 2023 ends on the
// 28th. The month that holds now ends on today's date.
TEST(CalendarPeriod, AMonthIsWholeAndTheCurrentOneEndsToday) {
  const LocalDateTime now = make_local(2024y / 2 / 29, 16h);
  EXPECT_EQ(date_text(month_period(2023y / 2, now).end), "2023-02-28");
  EXPECT_EQ(date_text(month_period(2024y / 1, now).start), "2024-01-01");
  EXPECT_EQ(date_text(month_period(2024y / 1, now).end), "2024-01-31");
  // Now is 16:00 on the 29th, yet the end is the midnight that opens that day, unlike the
  // this_month preset, which ends at now.
  const Period current = month_period(2024y / 2, now);
  EXPECT_EQ(describe(current.start), "2024-02-01 00:00:00.000000");
  EXPECT_EQ(describe(current.end), "2024-02-29 00:00:00.000000");
}

// The end is the midnight that opens the last day, not the one that closes it. A range of one day
// therefore has the same start and end, and code that takes the difference of the two must not
// read it as empty.
TEST(CustomPeriod, RunsFromMidnightToMidnight) {
  Period period = custom_period(2024y / 2 / 1, 2024y / 2 / 29);
  EXPECT_EQ(describe(period.start), "2024-02-01 00:00:00.000000");
  EXPECT_EQ(describe(period.end), "2024-02-29 00:00:00.000000");
}

TEST(CustomPeriod, StartsNoLaterThanItsEndAndAtMostFiftyYearsBefore) {
  struct Case {
    year_month_day start;
    year_month_day end;
    // An empty value stands for success, so one comparison covers both outcomes.
    std::optional<RangeFault> fault;  // none: a period
  };
  const RangeFault order = RangeFault::start_after_end;
  const RangeFault too_long = RangeFault::too_long;
  // The limit is fifty calendar years and the day exactly fifty years back is still allowed. Where
  // that day does not exist the limit moves forward: for an end on 29 February 2024 the earliest
  // start is 1 March 1974, and 28 February 1974 is too long. From 29 February 1972 the last end is
  // 28 February 2022.
  const Case cases[] = {
      {.start = 2026y / 3 / 1, .end = 2026y / 3 / 1, .fault = {}},
      {.start = 2026y / 3 / 2, .end = 2026y / 3 / 1, .fault = order},
      {.start = 1976y / 12 / 15, .end = 2026y / 12 / 15, .fault = {}},
      {.start = 1976y / 12 / 14, .end = 2026y / 12 / 15, .fault = too_long},
      {.start = 1974y / 3 / 1, .end = 2024y / 2 / 29, .fault = {}},  // 1974 has no 29 February
      {.start = 1974y / 2 / 28, .end = 2024y / 2 / 29, .fault = too_long},
      {.start = 1972y / 2 / 29, .end = 2022y / 2 / 28, .fault = {}},
      {.start = 1972y / 2 / 29, .end = 2022y / 3 / 1, .fault = too_long},
      {.start = 1y / 1 / 1, .end = 9999y / 12 / 31, .fault = too_long},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(date_text(c.start) + " to " + date_text(c.end));
    const RangeResult range = range_between(c.start, c.end);
    // Turns the result into an optional fault, so that a wrong fault, a missing one and an
    // unexpected one all fail the same comparison.
    EXPECT_EQ(range ? std::nullopt : std::optional(range.error()), c.fault);
    // The range may be read only when there is one; a case that expects a fault has nothing more
    // to check.
    if (range) {
      EXPECT_EQ(date_text(range->start), date_text(c.start));
      EXPECT_EQ(date_text(range->end), date_text(c.end));
    }
  }
}

// Typed dates pass through two functions: range_between names the fault, custom_range gives the
// words shown for it. Both are fed the same text, so the fault and its message are checked to stay
// in step.
TEST(CustomPeriod, TypedDatesAreReadWithBlanksAroundThemAndOtherwiseRefused) {
  struct Case {
    const char* start;
    const char* end;
    std::optional<RangeFault> fault;  // none: a period
    std::string words;                // of the fault
  };
  const std::string format = kNotADate;
  // Blanks and tabs around a date are ignored, but month and day need two digits each. 2026-02-30
  // has the right form but is no real day, and gets the same fault as text in another form or no
  // text.
  const Case cases[] = {
      {.start = " 2026-03-01\t", .end = "2026-03-02 ", .fault = {}, .words = ""},
      {.start = "2026-03-01", .end = "2026-3-02", .fault = RangeFault::not_a_date, .words = format},
      {.start = "01.03.2026",
       .end = "2026-03-02",
       .fault = RangeFault::not_a_date,
       .words = format},
      {.start = "2026-02-30",
       .end = "2026-03-02",
       .fault = RangeFault::not_a_date,
       .words = format},
      {.start = "2026-03-01", .end = "", .fault = RangeFault::not_a_date, .words = format},
      {.start = "2026-03-02",
       .end = "2026-03-01",
       .fault = RangeFault::start_after_end,
       .words = kStartAfterEnd},
      {.start = "1900-01-01",
       .end = "2026-03-01",
       .fault = RangeFault::too_long,
       .words = kPeriodTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    const RangeResult range = range_between(std::string_view(c.start), std::string_view(c.end));
    EXPECT_EQ(range ? std::nullopt : std::optional(range.error()), c.fault);
    const Result<Period> worded = custom_range(std::string_view(c.start), std::string_view(c.end));
    // Success is compared as an empty string, and error() is read only when there is no period.
    EXPECT_EQ(worded ? "" : worded.error(), c.words);
  }
  // The loop only shows that padded text is accepted; this shows that it is read as the right
  // dates.
  const Result<Period> typed = custom_range(std::string_view(" 2026-03-01\t"), "2026-03-02 ");
  ASSERT_TRUE(typed) << typed.error();
  EXPECT_EQ(describe(typed->start), "2026-03-01 00:00:00.000000");
  EXPECT_EQ(describe(typed->end), "2026-03-02 00:00:00.000000");
}

// A month typed with its year and a month typed alone are different alternatives of AskedPeriod.
// The lone month keeps no year here; resolve_period later takes it from the clock.
TEST(CalendarPeriod, AMonthIsTypedAsYearDashMonthOrAsTheMonthAlone) {
  struct Case {
    const char* text;
    AskedPeriod asked;  // when read
  };
  const Case read[] = {{"2026-03", 2026y / 3}, {" 2024-12\n", 2024y / 12}, {"0001-01", 1y / 1},
                       {"03", March},          {" 12\t", December},        {"01", January}};
  for (const Case& c : read) {
    SCOPED_TRACE(c.text);
    const Result<AskedPeriod> month = parse_month(c.text);
    ASSERT_TRUE(month) << month.error();
    // The alternative has to match before the value is read, since std::get throws when the
    // variant holds another one. ASSERT ends the test instead.
    ASSERT_EQ(month->index(), c.asked.index());
    // get_if returns null when the expected value is not a year and month, which leaves the lone
    // month for the other branch.
    if (const auto* whole = std::get_if<year_month>(&c.asked)) {
      EXPECT_EQ(std::get<year_month>(*month), *whole);
    } else {
      // The type is written out in full because the local variable named month hides
      // std::chrono::month.
      EXPECT_EQ(std::get<std::chrono::month>(*month), std::get<std::chrono::month>(c.asked));
    }
  }
  // A lone month takes exactly two digits, so "3" and "003" are refused for their length, while
  // "13" and "00" have the right length but name no month. A full date is refused too, not cut
  // down to its month.
  for (const char* text : {"2026-13", "2026-1", "2026-00", "2026/03", "2026-03-01", "", "march",
                           "13", "00", "3", "003", "-3", "1a"}) {
    const Result<AskedPeriod> month = parse_month(text);
    ASSERT_FALSE(month) << text;
    EXPECT_EQ(month.error(), kNotAMonth) << text;
  }
}

// Exactly four digits are read, from 0001 to 9999, with blanks around them ignored. "+202" and
// "0000" are four characters long and still refused: a sign is no digit, and the calendar used
// here has no year 0.
TEST(CalendarPeriod, AYearIsTypedWithFourDigits) {
  // The first element names std::pair so that the type of the list can be deduced; the plain
  // braces after it take that type.
  for (const auto& [text, read] : {std::pair{"2026", 2026y}, {" 0001\t", 1y}, {"9999", 9999y}}) {
    const Result<year> parsed = parse_year(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, read) << text;
  }
  for (const char* text : {"26", "20261", "0000", "abcd", "", "2026-01", "+202", "-2026"}) {
    const Result<year> parsed = parse_year(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_EQ(parsed.error(), kNotAYear) << text;
  }
}

// Resolves without a reach, which means up to today: a current quarter, year or month ends on the
// clock's date, and a past one on its own last day. A month typed alone takes the clock's year.
TEST(CalendarPeriod, DaysQuartersYearsAndMonthsOfThisYearAroundTheirEnds) {
  struct Case {
    AskedPeriod asked;
    LocalDateTime now;
    const char* first;  // date text of the start, at midnight
    const char* last;   // and of the end, at midnight
  };
  // The clock values sit on the first instant of a day or close to its last, where an error of a
  // single step would give another day, quarter or year.
  const LocalDateTime new_year = make_local(2026y / 1 / 1);
  const LocalDateTime quarter_end = make_local(2026y / 3 / 31, 23h, 59min);
  const LocalDateTime quarter_start = make_local(2026y / 4 / 1);
  const LocalDateTime year_end = make_local(2026y / 12 / 31, 23h, 59min, 59s);
  const LocalDateTime leap_day = make_local(2024y / 2 / 29, 12h);
  const LocalDateTime july = make_local(2026y / 7 / 1, 8h);
  // Quarters begin in January, April, July and October, and the last one can lie in the year
  // before: on 1 January 2026 it is October to December 2025. The year 2024 asked for on 29
  // February 2024 ends that day, while 2023 runs to 31 December.
  const Case cases[] = {
      {PeriodChoice::today, new_year, "2026-01-01", "2026-01-01"},
      {PeriodChoice::today, year_end, "2026-12-31", "2026-12-31"},
      {PeriodChoice::today, leap_day, "2024-02-29", "2024-02-29"},
      {PeriodChoice::yesterday, new_year, "2025-12-31", "2025-12-31"},
      {PeriodChoice::yesterday, quarter_start, "2026-03-31", "2026-03-31"},
      {PeriodChoice::yesterday, make_local(2024y / 3 / 1), "2024-02-29", "2024-02-29"},
      {PeriodChoice::last_year, new_year, "2025-01-01", "2025-12-31"},
      {PeriodChoice::last_year, year_end, "2025-01-01", "2025-12-31"},
      {PeriodChoice::last_year, leap_day, "2023-01-01", "2023-12-31"},
      {PeriodChoice::this_quarter, new_year, "2026-01-01", "2026-01-01"},
      {PeriodChoice::this_quarter, quarter_end, "2026-01-01", "2026-03-31"},
      {PeriodChoice::this_quarter, quarter_start, "2026-04-01", "2026-04-01"},
      {PeriodChoice::this_quarter, july, "2026-07-01", "2026-07-01"},
      {PeriodChoice::this_quarter, year_end, "2026-10-01", "2026-12-31"},
      {PeriodChoice::this_quarter, leap_day, "2024-01-01", "2024-02-29"},
      {PeriodChoice::last_quarter, new_year, "2025-10-01", "2025-12-31"},
      {PeriodChoice::last_quarter, quarter_end, "2025-10-01", "2025-12-31"},
      {PeriodChoice::last_quarter, quarter_start, "2026-01-01", "2026-03-31"},
      {PeriodChoice::last_quarter, july, "2026-04-01", "2026-06-30"},
      {PeriodChoice::last_quarter, year_end, "2026-07-01", "2026-09-30"},
      {PeriodChoice::last_quarter, leap_day, "2023-10-01", "2023-12-31"},
      {2026y, new_year, "2026-01-01", "2026-01-01"},
      {2026y, year_end, "2026-01-01", "2026-12-31"},
      {2025y, new_year, "2025-01-01", "2025-12-31"},
      {2024y, leap_day, "2024-01-01", "2024-02-29"},
      {2023y, leap_day, "2023-01-01", "2023-12-31"},
      {January, new_year, "2026-01-01", "2026-01-01"},
      {March, quarter_end, "2026-03-01", "2026-03-31"},
      {March, quarter_start, "2026-03-01", "2026-03-31"},
      {February, quarter_start, "2026-02-01", "2026-02-28"},
      {February, leap_day, "2024-02-01", "2024-02-29"},
      {January, leap_day, "2024-01-01", "2024-01-31"},
      {December, year_end, "2026-12-01", "2026-12-31"},
  };
  for (const Case& c : cases) {
    // The cases have no names, so the distance from the start of the array serves as a number.
    // This works because c is a reference into the array; a copy would have another address.
    SCOPED_TRACE(describe(c.now) + ", case " + std::to_string(&c - cases));
    const Period period = resolve_period(c.asked, c.now);
    EXPECT_EQ(describe(period.start), std::string(c.first) + " 00:00:00.000000");
    EXPECT_EQ(describe(period.end), std::string(c.last) + " 00:00:00.000000");
  }
}

// What counts is where the period begins, not where it ends. A range from 31 December to 6 January
// is accepted on 31 December although most of it lies ahead; the same range begun a day later is
// refused.
TEST(CalendarPeriod, APeriodThatBeginsAfterNowIsRefusedInEveryForm) {
  struct Case {
    AskedPeriod asked;
    LocalDateTime now;
    std::string error;  // "" when it may be reported
  };
  const LocalDateTime new_year = make_local(2026y / 1 / 1);
  const LocalDateTime quarter_end = make_local(2026y / 3 / 31, 23h, 59min);
  const LocalDateTime year_end = make_local(2026y / 12 / 31, 23h, 59min, 59s);
  // The middle of every refusal. Before it stands what was asked for, after it the options that
  // ask for the same dates ahead: a lone February in 2026 gives "2026-02" in front and "--month
  // 2026-02" behind.
  const std::string later =
      " is in the future. The report counts work done; for the shifts ahead, run: korvani shifts ";
  // A start equal to now is not in the future: at midnight on 1 January 2026, January and 2026
  // both pass. April is refused even at 23:59 on 31 March, one minute before it begins.
  const Case cases[] = {
      {January, new_year, ""},
      {February, new_year, "2026-02" + later + "--month 2026-02"},
      {March, quarter_end, ""},
      {April, quarter_end, "2026-04" + later + "--month 2026-04"},
      {December, year_end, ""},
      {2026y, new_year, ""},
      {2025y, new_year, ""},
      {1y, new_year, ""},
      {2027y, year_end, "2027" + later + "--year 2027"},
      {9999y, new_year, "9999" + later + "--year 9999"},
      {2026y / 12, year_end, ""},
      {2027y / 1, year_end, "2027-01" + later + "--month 2027-01"},
      {custom_period(2026y / 12 / 31, 2027y / 1 / 6), year_end, ""},
      {custom_period(2027y / 1 / 1, 2027y / 1 / 6), year_end,
       "2027-01-01" + later + "--from 2027-01-01 --to 2027-01-06"},
      {PeriodChoice::last_quarter, new_year, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.now) + ", case " + std::to_string(&c - cases));
    const Result<void> checked = check_not_future(c.asked, c.now);
    EXPECT_EQ(checked ? "" : checked.error(), c.error);
  }
}

// Dates have four-digit years: no period reaches past 9999-12-31 (or before 0001-01-01),
// whatever the clock says.
TEST(ResolvePeriod, EveryKindIsRefusedWhereItLeavesTheCalendar) {
  // Each case gives a reach, because the same choice can fit the calendar up to today and leave it
  // when taken whole.
  struct Case {
    AskedPeriod asked;
    LocalDateTime now;
    Reach reach;
    std::string refused;  // the dates the refusal names; "" when the period is taken
  };
  const LocalDateTime last_day = make_local(9999y / 12 / 31, 10h);  // a Friday
  const LocalDateTime week_before = make_local(9999y / 12 / 24, 10h);
  // Just inside the year 10000, so that whatever ends now or today is out of range while the whole
  // year 9999 is still a valid past period.
  const LocalDateTime past_it = make_local(year{10000} / 1 / 1, 0h, 0min, 1s);
  const LocalDateTime first_days = make_local(1y / 1 / 15, 10h);  // a Monday
  const Reach today = Reach::up_to_today;
  const Reach whole = Reach::whole;
  // A period is refused when either end leaves the calendar, even if the other is inside. On
  // Friday 9999-12-31 this week fits up to today, but whole it runs to Sunday 10000-01-02. Seven
  // days from 24 December end on the last day itself and are taken.
  const Case cases[] = {
      {PeriodChoice::last_365_days, last_day, today, ""},
      {PeriodChoice::last_30_days, last_day, today, ""},
      {PeriodChoice::today, last_day, today, ""},
      {PeriodChoice::yesterday, last_day, today, ""},
      {PeriodChoice::last_week, last_day, today, ""},
      {PeriodChoice::last_month, last_day, today, ""},
      {PeriodChoice::last_quarter, last_day, today, ""},
      {PeriodChoice::last_year, last_day, today, ""},
      {PeriodChoice::this_week, last_day, today, ""},
      {PeriodChoice::this_week, last_day, whole, "9999-12-27 to 10000-01-02"},
      {PeriodChoice::this_month, last_day, whole, ""},
      {PeriodChoice::this_quarter, last_day, whole, ""},
      {PeriodChoice::this_year, last_day, whole, ""},
      {PeriodChoice::next_7_days, week_before, whole, ""},  // to 9999-12-31 itself
      {PeriodChoice::next_7_days, last_day, whole, "9999-12-31 to 10000-01-07"},
      {PeriodChoice::next_14_days, week_before, whole, "9999-12-24 to 10000-01-07"},
      {PeriodChoice::next_30_days, last_day, whole, "9999-12-31 to 10000-01-30"},
      {PeriodChoice::next_week, last_day, whole, "10000-01-03 to 10000-01-09"},
      {PeriodChoice::next_month, last_day, whole, "10000-01-01 to 10000-01-31"},
      {9999y / 12, last_day, whole, ""},
      {December, last_day, whole, ""},
      {9999y, last_day, whole, ""},
      {custom_period(9999y / 12 / 1, 9999y / 12 / 31), last_day, today, ""},
      // A clock past the last day: what ends now or today goes past it too.
      {PeriodChoice::last_30_days, past_it, today, "9999-12-02 to 10000-01-01"},
      {PeriodChoice::today, past_it, today, "10000-01-01 to 10000-01-01"},
      {January, past_it, today, "10000-01-01 to 10000-01-01"},
      {PeriodChoice::last_year, past_it, today, ""},
      {9999y, past_it, today, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.now) + ", case " + std::to_string(&c - cases));
    const Result<Period> period = resolve_within_calendar(c.asked, c.now, c.reach);
    if (c.refused.empty()) {
      ASSERT_TRUE(period.has_value()) << period.error();
      // A period that is taken must equal what resolve_period gives for the same arguments: the
      // check of the calendar only accepts or refuses, it never shortens a period to make it fit.
      EXPECT_EQ(period->start, resolve_period(c.asked, c.now, c.reach).start);
      EXPECT_EQ(period->end, resolve_period(c.asked, c.now, c.reach).end);
    } else {
      ASSERT_FALSE(period.has_value());
      // The expected text comes from the function that words this refusal, so the case fixes which
      // refusal is given and the dates in it.
      EXPECT_EQ(period.error(), ends_past_calendar(c.refused));
    }
  }
  // The calendar's other end.
  struct Start {
    AskedPeriod asked;
    std::string refused;
  };
  // The clock reads 0001-01-15. The week before is 8 to 14 January and the year 1 begins on the
  // very first day, so both are taken; thirty days back reaches 16 December of year 0 and is
  // refused.
  const Start starts[] = {
      {PeriodChoice::today, ""},
      {PeriodChoice::last_week, ""},
      {1y, ""},
      {PeriodChoice::last_30_days, "0000-12-16 to 0001-01-15"},
      {PeriodChoice::last_month, "0000-12-01 to 0000-12-31"},
  };
  for (const Start& c : starts) {
    SCOPED_TRACE(std::to_string(&c - starts));
    const Result<Period> period = resolve_within_calendar(c.asked, first_days);
    // Both sides become an empty string when the period is taken, so one comparison also catches a
    // refusal that was not expected.
    EXPECT_EQ(period ? "" : period.error(),
              c.refused.empty() ? "" : begins_before_calendar(c.refused));
  }
}

// One case for each treatment of the clock: the preset counts back from it and keeps its time, the
// current month ends on its date, and a range of given dates passes through unchanged.
TEST(ResolvePeriod, FixesEachKindOfChoiceAgainstTheClock) {
  const LocalDateTime now = make_local(2026y / 3 / 15, 10h, 30min);
  const Period preset = resolve_period(PeriodChoice::last_30_days, now);
  EXPECT_EQ(describe(preset.start), "2026-02-13 10:30:00.000000");
  EXPECT_EQ(preset.end, now);
  const Period month = resolve_period(2026y / March, now);
  EXPECT_EQ(describe(month.start), "2026-03-01 00:00:00.000000");
  EXPECT_EQ(describe(month.end), "2026-03-15 00:00:00.000000");
  const Period range = resolve_period(custom_period(2026y / 1 / 2, 2026y / 1 / 3), now);
  EXPECT_EQ(describe(range.start), "2026-01-02 00:00:00.000000");
  EXPECT_EQ(describe(range.end), "2026-01-03 00:00:00.000000");
}

// The choices for the next 7, 14 or 30 days start at now and keep its time of day at both ends.
// Next week and next month are whole units, begin after the current one and run from midnight to
// midnight.
TEST(PeriodAhead, RunsFromNowOrCoversTheNextWeekOrMonth) {
  struct Case {
    PeriodChoice choice;
    LocalDateTime now;
    const char* start;
    const char* end;
  };
  // 2026-12-14 and 2027-01-04 are Mondays; 2028-02-29 a Tuesday.
  const LocalDateTime mid_december = make_local(2026y / 12 / 15, 10h, 30min);
  const LocalDateTime sunday_night = make_local(2027y / 1 / 3, 23h, 59min);
  // On Sunday 3 January at 23:59 next week begins one minute later, on the 4th; at midnight on
  // that Monday it is already the week of the 11th. From 31 January 2028 next month is February up
  // to the 29th, although February has no 31st.
  const Case cases[] = {
      {PeriodChoice::next_7_days, mid_december, "2026-12-15 10:30", "2026-12-22 10:30"},
      {PeriodChoice::next_14_days, mid_december, "2026-12-15 10:30", "2026-12-29 10:30"},
      {PeriodChoice::next_30_days, mid_december, "2026-12-15 10:30", "2027-01-14 10:30"},
      {PeriodChoice::next_week, mid_december, "2026-12-21 00:00", "2026-12-27 00:00"},
      {PeriodChoice::next_week, sunday_night, "2027-01-04 00:00", "2027-01-10 00:00"},
      {PeriodChoice::next_week, make_local(2027y / 1 / 4), "2027-01-11 00:00", "2027-01-17 00:00"},
      {PeriodChoice::next_month, mid_december, "2027-01-01 00:00", "2027-01-31 00:00"},
      {PeriodChoice::next_month, make_local(2028y / 1 / 31, 8h), "2028-02-01 00:00",
       "2028-02-29 00:00"},
      {PeriodChoice::next_14_days, make_local(2028y / 2 / 20, 23h), "2028-02-20 23:00",
       "2028-03-05 23:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c.now) + ", case " + std::to_string(&c - cases));
    EXPECT_TRUE(looks_ahead(c.choice));
    // A report counts work done, but a period ahead is the same whichever way it reaches.
    for (const Reach reach : {Reach::up_to_today, Reach::whole}) {
      const Period period = preset_period(c.choice, c.now, reach);
      // The first 16 characters hold the date, hours and minutes, which is the form of the
      // expected texts.
      EXPECT_EQ(describe(period.start).substr(0, 16), c.start);
      EXPECT_EQ(describe(period.end).substr(0, 16), c.end);
    }
  }
  // A current week is not a period ahead, even though a whole reach can take it past today.
  EXPECT_FALSE(looks_ahead(PeriodChoice::this_week));
  EXPECT_FALSE(looks_ahead(PeriodChoice::last_30_days));
}

// The reach changes only a period that holds now: up to today it ends on the clock's date, whole
// it runs to the last day of its week, month, quarter or year. The start is the same both ways.
TEST(ResolvePeriod, AWholeReachTakesTheCurrentWeekMonthQuarterAndYearToTheirLastDay) {
  struct Case {
    AskedPeriod asked;
    const char* up_to_today;  // first and last date, as a report counts
    const char* whole;        // as a schedule shows it
  };
  const LocalDateTime now = make_local(2028y / 2 / 16, 9h);  // a Wednesday
  // On Wednesday 16 February 2028 this week ends that day or on Sunday the 20th, and February ends
  // on the 16th or the 29th. March 2028 has not begun, so there is no today in it to stop at and
  // it is whole with either reach.
  const Case cases[] = {
      {PeriodChoice::this_week, "2028-02-14 2028-02-16", "2028-02-14 2028-02-20"},
      {PeriodChoice::this_month, "2028-02-01 2028-02-16", "2028-02-01 2028-02-29"},
      {PeriodChoice::this_quarter, "2028-01-01 2028-02-16", "2028-01-01 2028-03-31"},
      {PeriodChoice::this_year, "2028-01-01 2028-02-16", "2028-01-01 2028-12-31"},
      {2028y / February, "2028-02-01 2028-02-16", "2028-02-01 2028-02-29"},
      {February, "2028-02-01 2028-02-16", "2028-02-01 2028-02-29"},
      {2028y, "2028-01-01 2028-02-16", "2028-01-01 2028-12-31"},
      // Whatever is not current is the same either way.
      {PeriodChoice::last_month, "2028-01-01 2028-01-31", "2028-01-01 2028-01-31"},
      {2028y / March, "2028-03-01 2028-03-31", "2028-03-01 2028-03-31"},
      {PeriodChoice::today, "2028-02-16 2028-02-16", "2028-02-16 2028-02-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    // Runs each case once for each reach, pairing the reach with the dates expected for it.
    for (const auto& [reach, expected] :
         {std::pair{Reach::up_to_today, c.up_to_today}, std::pair{Reach::whole, c.whole}}) {
      const Period period = resolve_period(c.asked, now, reach);
      EXPECT_EQ(date_text(period.start) + " " + date_text(period.end), expected);
    }
  }
  // The rolling presets keep ending now.
  const Period rolling = resolve_period(PeriodChoice::last_30_days, now, Reach::whole);
  EXPECT_EQ(rolling.end, now);
}

}  // namespace
}  // namespace korvani
