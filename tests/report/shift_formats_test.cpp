// The shift list as a table, CSV and JSON: one fixed set of rows, read back.

#include "report/shift_formats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/service_date.h"
#include "support/messages.h"
#include "support/scoped_time_zone.h"
#include "support/span_text.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace test::message;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

const Period kPeriod = custom_period(2026y / 12 / 14, 2026y / 12 / 20);

// Only the local time is set, as for a service time without an offset, so the rows show 07:00
// whatever zone the tests run in.
ServiceDate at(year_month_day day, hours h, minutes m = {}) {
  return ServiceDate{make_local(day, h, m), std::nullopt, std::nullopt};
}

// One row for each status. The texts are picked for what CSV must handle: a comma with quotes, a
// leading "=", and a line break. The hours 7.125 are a tie that rounds to 7.12.
const std::vector<ShiftReading> kRows = {
    {.date = 2026y / 12 / 14,
     .start = at(2026y / 12 / 14, 7h),
     .end = at(2026y / 12 / 14, 15h, 30min),
     .hours = 8.5,
     .status = ShiftStatus::worked,
     .text = "Desk, \"North\"",
     .id = std::nullopt},
    {.date = 2026y / 12 / 16,
     .hours = 7.125,
     .status = ShiftStatus::planned,
     .text = "=SUM(A1)",
     .id = std::nullopt},
    {.date = 2026y / 12 / 17,
     .status = ShiftStatus::absent,
     .text = "Two\nlines",
     .id = std::nullopt},
    {.date = 2026y / 12 / 18,
     .status = ShiftStatus::not_worked,
     .text = "Dock",
     .id = std::nullopt},
};

// Fields with a comma, quote or line break are quoted, and inner quotes doubled. The apostrophe
// before =SUM(A1) makes a spreadsheet take it as text and not as a formula.
TEST(ShiftFormats, CsvHasOneLineARowWithEmptyTimesForNone) {
  EXPECT_EQ(shifts_csv(kRows),
            "date,start,end,hours,status,details\n"
            "2026-12-14,07:00,15:30,8.50,worked,\"Desk, \"\"North\"\"\"\n"
            "2026-12-16,,,7.12,planned,'=SUM(A1)\n"
            "2026-12-17,,,0.00,absent,\"Two\nlines\"\n"
            "2026-12-18,,,0.00,not worked,Dock\n");
  EXPECT_EQ(shifts_csv({}), "date,start,end,hours,status,details\n");
}

TEST(ShiftFormats, JsonNamesThePeriodAndItsGapsAndHoldsTheCsvMembers) {
  // The failed entry holds the last day, the reason and the first day of the span it covers; the
  // JSON below gives them as "to" (and "date"), "reason" and "from".
  const ReportCoverage gap{.calls = 2,
                           .failed = {{"2026-12-20", "HTTP 503", "2026-12-14"}},
                           .undated = 1,
                           .negative = 2};
  const Json json =
      Json::parse(shifts_json(kRows, shift_totals(kRows), kPeriod, gap, "Europe/Berlin"));
  EXPECT_EQ(
      json["period"],
      Json::parse(R"({"start": "2026-12-14", "end": "2026-12-20", "zone": "Europe/Berlin"})"));
  EXPECT_EQ(json["complete"], false);
  EXPECT_EQ(json["failed"], Json::parse(R"([{"date": "2026-12-20", "reason": "HTTP 503",
      "from": "2026-12-14", "to": "2026-12-20"}])"));
  EXPECT_EQ(json["undated"], 1);
  EXPECT_EQ(json["negative_hours"], 2);
  ASSERT_EQ(json["rows"].size(), 4u);
  EXPECT_EQ(json["rows"][0], Json::parse(R"({"date": "2026-12-14", "start": "07:00",
      "end": "15:30", "hours": 8.5, "status": "worked", "details": "Desk, \"North\""})"));
  EXPECT_EQ(json["rows"][1]["start"], nullptr);
  // A number and not a text, yet rounded to two decimals like the CSV: 7.125 gives 7.12.
  EXPECT_EQ(json["rows"][1]["hours"], 7.12);
  EXPECT_EQ(json["rows"][2]["details"], "Two\nlines");
  EXPECT_EQ(json["rows"][3]["status"], "not worked");
  EXPECT_EQ(json["days_absent"], 1);
  // The kind's name has a space where the row's details keep their line break.
  EXPECT_EQ(json["absent_days"], Json::parse(R"({"Two lines": 1})"));
  // Totals passed with no rows at all: the kinds are written from the totals given, not counted
  // again from the rows.
  const ShiftTotals two_kinds{.absent_days = 3, .kinds = {{"Vacation", 2}, {"Sick leave", 1}}};
  const Json kinds = Json::parse(shifts_json({}, two_kinds, kPeriod, {}, "UTC"))["absent_days"];
  EXPECT_EQ(kinds, Json::parse(R"({"Vacation": 2, "Sick leave": 1})"));
  // Sorted by key, "Sick leave" would come first; the order of the totals, most days first, has to
  // survive.
  EXPECT_EQ(kinds.begin().key(), "Vacation");
}

TEST(ShiftFormats, TheTableShowsTheRowsThenTheHoursWorkedAndPlannedTheDaysAbsentAndAnyGap) {
  const ReportCoverage gap{.calls = 3, .failed = {{"2026-12-20", "HTTP 503", "2026-12-14"}}};
  const auto lines = test::plain(
      shifts_table(kRows, shift_totals(kRows), kPeriod, gap, {.max_width = 0, .unicode = false}));
  // The checks index up to lines[4] and the tail steps back six lines from the end, so a shorter
  // table must stop here.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_THAT(lines[0], HasSubstr(kShiftsTitle));
  EXPECT_EQ(lines[2], "| Date       | Start | End   | Hours | Status     | Details       |");
  EXPECT_EQ(lines[4], "| 2026-12-14 | 07:00 | 15:30 |  8.50 | worked     | Desk, \"North\" |");
  // Taken from the end, so the statistics are found however many lines the table above them has.
  const std::vector<std::string> tail(lines.end() - 6, lines.end());
  EXPECT_THAT(tail, ElementsAre("Shift Statistics:", period_line("2026-12-14", "2026-12-20"),
                                " - Hours Worked: 8.50", " - Hours Planned: 7.12",
                                days_absent("1 (Two lines 1)"), incomplete(1, 3)));
}

// The list's start and end are local clock times, as the calendar's events are: a time the
// service wrote with an offset shows where it falls in the local zone.
TEST(ShiftFormats, StartAndEndAreLocalClockTimesWhateverOffsetTheServiceWrote) {
  // Berlin is at UTC+1 in December: 13:00+05:30 is 07:30 UTC, so 08:30 there, and 02:00-05:00 is
  // 07:00 UTC, so 08:00.
  const test::ScopedTimeZone berlin("Europe/Berlin");
  struct Case {
    const char* written;
    const char* shown;
  };
  const Case cases[] = {
      {"2026-12-16T08:00:00", "08:00"},       {"2026-12-16T07:00:00Z", "08:00"},
      {"2026-12-16T08:00:00+01:00", "08:00"}, {"2026-12-16T13:00:00+05:30", "08:30"},
      {"2026-12-16T02:00:00-05:00", "08:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const auto time = parse_korvani_date(Json(std::string(c.written)));
    ASSERT_TRUE(time.has_value());
    // The second argument is the row's own day. Each of these times falls on it in Berlin, so the
    // clock time stands alone without a date.
    EXPECT_EQ(clock_text(time, 2026y / 12 / 16), c.shown);
  }
}

}  // namespace
}  // namespace korvani
