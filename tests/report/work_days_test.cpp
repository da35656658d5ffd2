/*
 * Feeds JSON shift records through read_shifts and build_work_days and compares the work days that
 * come out: their dates, hours and texts. Several tests walk a table of cases, with readings_of
 * and worked_days doing the two steps for them. The readings also count records whose date did not
 * read or whose negative hours were passed over, and the tests of those counts look at the
 * readings themselves. Other tests go on to the totals, the reports and the planned shifts, or set
 * a time zone first, since a plain local time names a moment only within a zone.
 */
#include "report/work_days.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/grouping.h"
#include "report/report_formats.h"
#include "report/report_table.h"
#include "report/shift_readings.h"
#include "support/scoped_time_zone.h"
#include "support/span_text.h"

namespace korvani {
namespace {

using namespace std::chrono;

// The readings of `records` within the bounds, at a moment long after them.
ShiftReadings readings_of(const std::vector<Json>& records, year_month_day first,
                          year_month_day last) {
  // With the moment in 2100, none of the shifts in these tests is still to come, so none is held
  // back as planned. The test of begun shifts calls read_shifts itself with a moment in 2026.
  return read_shifts(records, first, last, sys_days{2100y / 1 / 1});
}

// Runs both steps and drops the readings. A test that needs their undated or negative count calls
// readings_of instead.
WorkDays worked_days(const std::vector<Json>& records, year_month_day first, year_month_day last) {
  return build_work_days(readings_of(records, first, last));
}

struct Day {
  std::string date;
  double hours;
  // "Worked" is expected when the day's first record has no description member filled, as with a
  // record of only Date and Hours.
  std::string text;
};

// One row of kCases. Its records go in together, so a row can also show what they do to each
// other, such as adding up on one day or counting once when they are equal.
struct WorkDaysCase {
  const char* name;
  const char* records;  // a JSON array
  // Earliest day first, the order in which the test walks WorkDays; empty when no record may
  // count.
  std::vector<Day> expected;
};

// All cases ask for 2024-05-01 to 2024-05-31, both inclusive.
const std::vector<WorkDaysCase> kCases = {
    {.name = "no records", .records = "[]", .expected = {}},
    {.name = "absent records never count",
     .records = R"([{"Date": "2024-05-02", "IsAbsent": true, "ActualShiftHours": 8,
          "CheckInTime": "2024-05-02T08:00:00", "ActualShift": {"Shift": 8},
          "StartTime": "2024-05-02T08:00:00"}])",
     .expected = {}},
    {.name = "hour members in their order, unfilled ones passed over",
     .records =
         R"([{"Date": "2024-05-02", "ActualShiftHours": 0, "CheckInOutShiftHours": 5, "Hours": 9},
         {"Date": "2024-05-03", "ActualShiftHours": 4, "CheckInOutShiftHours": 5, "Hours": 9},
         {"Date": "2024-05-04", "Hours": 9}])",
     .expected = {{"2024-05-02", 5, "Worked"},
                  {"2024-05-03", 4, "Worked"},
                  {"2024-05-04", 9, "Worked"}}},
    {.name = "a positive ActualShift replaces the hours and marks work",
     .records = R"([{"Date": "2024-05-02", "ActualShiftHours": 8, "ActualShift": {"Shift": 6}},
         {"Date": "2024-05-03", "ActualShiftHours": 8, "ActualShift": {"Shift": 0}},
         {"Date": "2024-05-04", "ActualShift": {"Shift": 3}},
         {"Date": "2024-05-05", "ActualShift": {"Start": 1}}])",
     .expected = {{"2024-05-02", 6, "Worked"},
                  {"2024-05-03", 8, "Worked"},
                  {"2024-05-04", 3, "Worked"}}},
    {.name = "ActualShift not an object or Shift not a number is no override",
     .records = R"([{"Date": "2024-05-02", "ActualShift": 6},
         {"Date": "2024-05-03", "Hours": 2, "ActualShift": {"Shift": "6"}},
         {"Date": "2024-05-04", "Hours": 2, "ActualShift": [6]}])",
     .expected = {{"2024-05-03", 2, "Worked"}, {"2024-05-04", 2, "Worked"}}},
    {.name = "hours from the start and end times, never negative",
     .records = R"([{"StartTime": "2024-05-03T08:00:00", "EndTime": "2024-05-03T15:30:00"},
         {"StartTime": "2024-05-04T08:00:00+02:00", "EndTime": "2024-05-04T16:00:00Z"},
         {"StartTime": "2024-05-05T22:00:00", "EndTime": "2024-05-05T06:00:00"}])",
     .expected = {{"2024-05-03", 7.5, "Worked"},
                  {"2024-05-04", 10, "Worked"},
                  {"2024-05-05", 0, "Worked"}}},
    {.name = "a negative hour member reads as none: the next one is tried",
     .records = R"([{"Date": "2024-05-02", "ActualShiftHours": -3, "Hours": 5},
         {"Date": "2024-05-03", "Hours": "-7.5", "StartTime": "2024-05-03T08:00:00",
          "EndTime": "2024-05-03T12:00:00"},
         {"Date": "2024-05-04", "Hours": -8},
         {"Date": "2024-05-05", "Hours": -8, "ActualShift": {"Shift": 6}}])",
     .expected = {{"2024-05-02", 5, "Worked"},
                  {"2024-05-03", 4, "Worked"},
                  {"2024-05-05", 6, "Worked"}}},
    {.name = "a filled StartTime counts with 0 hours when the end does not read or is missing",
     .records = R"([{"StartTime": "2024-05-04T08:00:00", "EndTime": "soon"},
         {"StartTime": "2024-05-05T08:00:00"},
         {"StartTime": "2024-05-06T08:00:00", "EndTime": "2024-05-06T16:00:00", "IsAbsent": 1}])",
     .expected = {{"2024-05-04", 0, "Worked"}, {"2024-05-05", 0, "Worked"}}},
    {.name = "check-in or actual start mark work, hours alone at 0 do not",
     .records = R"([{"CheckInTime": "2024-05-09T07:55:00"},
         {"Date": "2024-05-10", "ActualStartTime": "2024-05-10T08:00:00"},
         {"Date": "2024-05-11", "Hours": 0},
         {"Date": "2024-05-12", "EndTime": "2024-05-12T16:00:00"}])",
     .expected = {{"2024-05-09", 0, "Worked"}, {"2024-05-10", 0, "Worked"}}},
    {.name = "hour members that are not numbers",
     .records = R"([{"Date": "2024-05-02", "Hours": "7.5"},
         {"StartTime": "2024-05-03T08:00:00", "EndTime": "2024-05-03T12:00:00", "Hours": "lots"},
         {"Date": "2024-05-04", "Hours": [8]},
         {"Date": "2024-05-05", "Hours": 18446744073709551615}])",
     .expected = {{"2024-05-02", 7.5, "Worked"},
                  {"2024-05-03", 4, "Worked"},
                  {"2024-05-05", 18446744073709551615.0, "Worked"}}},
    {.name = "the day's text comes from its first record",
     .records =
         R"([{"Date": "2024-05-02", "Hours": 3, "ActualShiftText": "", "ActivityName": "Picking",
          "DepartmentName": "Store"},
         {"Date": "2024-05-02T13:00:00", "Hours": 4.25, "ActualShiftText": "Packing"},
         {"Date": "2024-05-03", "Hours": 1, "DepartmentName": "Store"},
         {"Date": "2024-05-03", "Hours": 1, "ActualShiftText": "Late"}])",
     .expected = {{"2024-05-02", 7.25, "Picking"}, {"2024-05-03", 2, "Store"}}},
    {.name = "a description that is not text is written as compact JSON",
     .records =
         R"([{"Date": "2024-05-02", "Hours": 1, "ActivityName": {"Name": "Picking", "Id": 4}},
         {"Date": "2024-05-03", "Hours": 1, "ActualShiftText": 42}])",
     .expected = {{"2024-05-02", 1, R"({"Name":"Picking","Id":4})"}, {"2024-05-03", 1, "42"}}},
    {.name = "the date members in their order",
     .records = R"([{"Date": "2024-05-06", "StartTime": "2024-05-07T08:00:00", "Hours": 8},
         {"Date": "n/a", "StartTime": "2024-05-08T08:00:00", "Hours": 8},
         {"Date": "", "StartTime": "2024-05-09T08:00:00", "Hours": 8},
         {"Hours": 8}])",
     .expected = {{"2024-05-06", 8, "Worked"}, {"2024-05-09", 8, "Worked"}}},
    {.name = "only dates within the bounds",
     .records = R"([{"Date": "2024-04-30T23:59:59", "Hours": 1},
         {"Date": "2024-05-01T00:00:00", "Hours": 2},
         {"Date": "2024-05-31T23:59:59", "Hours": 3},
         {"Date": "2024-06-01T00:00:00", "Hours": 4}])",
     .expected = {{"2024-05-01", 2, "Worked"}, {"2024-05-31", 3, "Worked"}}},
    {.name = "equal records count once, whatever their member order",
     .records =
         R"([{"Date": "2024-05-02", "Hours": 3, "ActivityName": "A", "ActualShift": {"Shift": 3, "X": 1}},
         {"Date": "2024-05-02", "Hours": 3, "ActivityName": "A", "ActualShift": {"Shift": 3, "X": 1}},
         {"ActualShift": {"X": 1, "Shift": 3}, "ActivityName": "A", "Hours": 3, "Date": "2024-05-02"},
         {"Date": "2024-05-02", "Hours": 3, "ActivityName": "B", "ActualShift": {"Shift": 3, "X": 1}},
         {"Date": "2024-05-02", "Hours": 3, "ActivityName": "A", "ActualShift": {"Shift": 3, "X": 2}}])",
     .expected = {{"2024-05-02", 9, "A"}}},
    {.name = "elements that are not objects are skipped",
     .records =
         R"([null, 5, "2024-05-02", ["2024-05-02"], true, {"Date": "2024-05-02", "Hours": 1}])",
     .expected = {{"2024-05-02", 1, "Worked"}}},
};

// The rows with clock times show where hours come from when no hour member gives them: 08:00+02:00
// is 06:00Z, so until 16:00Z it is 10 hours, while 22:00 to 06:00 on one date gives -16 and is
// expected as 0. A positive Shift inside ActualShift goes before the hour members:
// ActualShiftHours 8 with a Shift of 6 gives 6, with a Shift of 0 it stays 8.
TEST(BuildWorkDays, FollowsTheRecordRules) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Json records = Json::parse(c.records);
    // The vector holds one Json per array element. Elements that are not objects, such as null or
    // 5, stay in it and are left for read_shifts to pass over.
    WorkDays days = worked_days(records.get<std::vector<Json>>(), 2024y / 5 / 1, 2024y / 5 / 31);
    // This has to be an ASSERT: the loop below moves entry on once per expected day and would run
    // past the end of a shorter result.
    ASSERT_EQ(days.size(), c.expected.size());
    auto entry = days.begin();
    for (const auto& day : c.expected) {
      EXPECT_EQ(date_text(entry->first), day.date);
      EXPECT_DOUBLE_EQ(entry->second.hours, day.hours) << day.date;
      EXPECT_EQ(day_text(entry->second.text), day.text) << day.date;
      ++entry;
    }
  }
}

// Each row sets its records beside one good record, so it checks the count of unreadable dates and
// also that such records add no hours. Equal records count once here too: of x, y, x with Hours 1
// and x again, the last equals the first, which leaves 3.
TEST(BuildWorkDays, CountsTheRecordsLeftOutBecauseTheirDateDoesNotRead) {
  struct Case {
    const char* name;
    const char* records;  // beside them, one record that counts on 2024-05-02
    // How many distinct records have a first filled date member that does not read. A later member
    // that would read does not save the record.
    std::size_t undated;
  };
  const Case cases[] = {
      {.name = "none", .records = "", .undated = 0},
      {.name = "a date before 1970",
       .records = R"({"Date": "/Date(-86400000)/", "Hours": 8})",
       .undated = 1},
      {.name = "hour 24",
       .records = R"({"Date": "2024-05-03T24:00:00", "Hours": 8})",
       .undated = 1},
      {.name = "a lower-case z",
       .records = R"({"StartTime": "2024-05-03T08:00:00z"})",
       .undated = 1},
      {.name = "a Date that does not read, though the StartTime would",
       .records = R"({"Date": "soon", "StartTime": "2024-05-03T08:00:00"})",
       .undated = 1},
      {.name = "a date that is not text",
       .records = R"({"CheckInTime": [2024, 5, 3]})",
       .undated = 1},
      {.name = "three, one of them twice (a chunk and the period call)",
       .records = R"({"Date": "x"}, {"Date": "y"}, {"Hours": 1, "Date": "x"}, {"Date": "x"})",
       .undated = 3},
      // Not dated at all, dated outside the period, or absent: skipped, not unreadable.
      {.name = "no date member filled",
       .records = R"({"Hours": 8}, {"Date": "", "Hours": 8})",
       .undated = 0},
      {.name = "outside the period",
       .records = R"({"Date": "2024-06-01", "Hours": 8})",
       .undated = 0},
      {.name = "absent", .records = R"({"Date": "2024-05-03", "IsAbsent": true})", .undated = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The comma goes in only when the row has records. Otherwise the row "none" would end in a
    // comma before the closing bracket, and Json::parse throws on that.
    const std::string text = std::string(R"([{"Date": "2024-05-02", "Hours": 1})") +
                             (*c.records != 0 ? ", " : "") + c.records + "]";
    const auto records = Json::parse(text).get<std::vector<Json>>();
    const ShiftReadings readings = readings_of(records, 2024y / 5 / 1, 2024y / 5 / 31);
    EXPECT_EQ(readings.undated, c.undated);
    const WorkDays days = build_work_days(readings);
    // Only 2024-05-02 may remain, with the 1 hour of the good record. An extra record counted by
    // mistake would show as a second day or a larger sum.
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days.begin()->second.hours, 1);
  }
}

TEST(BuildWorkDays, AOneDayPeriodTakesOnlyThatDay) {
  // Hours of 1, 2 and 4 give a different sum for each mix of records, so a result of 2 shows that
  // only the middle one was taken: with the first it would be 3, with the last 6.
  std::vector<Json> records = {Json{{"Date", "2024-05-01T23:00:00"}, {"Hours", 1}},
                               Json{{"Date", "2024-05-02T00:00:00"}, {"Hours", 2}},
                               Json{{"Date", "2024-05-03T00:00:00"}, {"Hours", 4}}};
  WorkDays days = worked_days(records, 2024y / 5 / 2, 2024y / 5 / 2);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(date_text(days.begin()->first), "2024-05-02");
  EXPECT_EQ(days.begin()->second.hours, 2);
}

struct ZoneFreeCase {
  const char* name;
  const char* record;
  // For two /Date(...)/ values this is their difference in milliseconds over 3600000:
  // 1774749600000 - 1774742400000 = 7200000, so 2 hours.
  double hours;
};

// Shifts across the changes of summer time in Berlin and New York in 2026.
const std::vector<ZoneFreeCase> kZoneFreeCases = {
    {.name = "00:00Z to 02:00Z on 29 March",
     .record = R"({"StartTime": "/Date(1774742400000)/", "EndTime": "/Date(1774749600000)/"})",
     .hours = 2},
    {.name = "00:00Z to 02:00Z on 25 October",
     .record = R"({"StartTime": "/Date(1792886400000)/", "EndTime": "/Date(1792893600000)/"})",
     .hours = 2},
    {.name = "06:00Z to 09:00Z on 8 March",
     .record = R"({"StartTime": "/Date(1772949600000)/", "EndTime": "/Date(1772960400000)/"})",
     .hours = 3},
    {.name = "05:00Z to 08:00Z on 1 November, the end with an offset",
     .record = R"({"StartTime": "/Date(1793509200000)/", "EndTime": "2026-11-01T03:00:00-05:00"})",
     .hours = 3},
    {.name = "plain times subtract as wall-clock times",
     .record = R"({"StartTime": "2026-03-29T01:00:00", "EndTime": "2026-03-29T04:00:00"})",
     .hours = 3},
};

// Times that name a moment must subtract as moments: 05:00Z to 03:00-05:00, which is 08:00Z, is 3
// hours even in New York, where the clock goes back in between and shows 01:00 to 03:00. Plain
// times must ignore the change: 01:00 to 04:00 on 29 March stays 3 hours in Berlin, though only 2
// pass there.
TEST(BuildWorkDays, HoursBetweenMomentsAreTheSameInEveryZone) {
  for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata"}) {
    test::ScopedTimeZone tz(zone);
    for (const auto& c : kZoneFreeCases) {
      SCOPED_TRACE(std::string(zone) + ": " + c.name);
      // The bounds span the whole year because a moment's local date depends on the zone: 00:00Z
      // on 29 March is 20:00 on the 28th in New York. The test therefore checks the hours and no
      // date.
      const WorkDays days = worked_days({Json::parse(c.record)}, 2026y / 1 / 1, 2026y / 12 / 31);
      ASSERT_EQ(days.size(), 1u);
      EXPECT_DOUBLE_EQ(days.begin()->second.hours, c.hours);
    }
  }
}

struct HugeHoursCase {
  const char* name;
  const char* records;        // a JSON array, dated in May 2024
  std::vector<double> hours;  // per day, earliest first
};

// A double ends near 1.8e308, so 1e308 twice overflows while 8e307 twice, 1.6e308, still fits. The
// room is shared by all days of the period, and in these rows the earlier record takes it first.
// The Id members keep the two records of 1e308 in the first row from being equal; equal ones would
// count once and nothing would overflow. The 1e308 + 8 expected there is the same double as 1e308,
// since 8 is far too small to change it.
const std::vector<HugeHoursCase> kHugeHoursCases = {
    {.name = "1e308 twice in a day: the second reads as none and shows no work",
     .records = R"([{"Date": "2024-05-02", "ActualShiftHours": 1e308, "Id": 1},
         {"Date": "2024-05-02", "ActualShiftHours": 1e308, "Id": 2},
         {"Date": "2024-05-02", "Hours": 8, "Id": 3}])",
     .hours = {1e308 + 8}},
    {.name = "the second of two days, which the total and May would pass, counts by its check-in",
     .records = R"([{"Date": "2024-05-02", "Hours": 1e308},
         {"Date": "2024-05-09", "Hours": 1e308, "CheckInTime": "2024-05-09T08:00:00"},
         {"Date": "2024-05-10", "Hours": 7.5}])",
     .hours = {1e308, 0, 7.5}},
    {.name = "negative hours read as none and take no room",
     .records = R"([{"Date": "2024-05-02", "Hours": -1e308, "CheckInTime": "2024-05-02T08:00:00"},
         {"Date": "2024-05-09", "Hours": 1.7e308}])",
     .hours = {0, 1.7e308}},
    {.name = "hours past the room fall back to the start and end times",
     .records = R"([{"Date": "2024-05-02", "Hours": 1.7e308},
         {"Date": "2024-05-03", "Hours": 1e308, "StartTime": "2024-05-03T08:00:00",
          "EndTime": "2024-05-03T10:00:00"}])",
     .hours = {1.7e308, 2}},
    {.name = "an ActualShift past the room reads as none",
     .records = R"([{"Date": "2024-05-02", "Hours": 1.7e308},
         {"Date": "2024-05-04", "ActualShift": {"Shift": 1e308}}])",
     .hours = {1.7e308}},
    {.name = "two values that fit together both count",
     .records =
         R"([{"Date": "2024-05-02", "Hours": 8e307}, {"Date": "2024-05-09", "Hours": 8e307}])",
     .hours = {8e307, 8e307}},
};

// Follows the hours from the days into the total and the reports, since a sum could overflow there
// even when each day is finite.
TEST(BuildWorkDays, HoursThatWouldMakeASumOverflowReadAsNone) {
  const Period may = custom_period(2024y / 5 / 1, 2024y / 5 / 31);
  for (const auto& c : kHugeHoursCases) {
    SCOPED_TRACE(c.name);
    const Json records = Json::parse(c.records);
    const WorkDays days =
        worked_days(records.get<std::vector<Json>>(), 2024y / 5 / 1, 2024y / 5 / 31);
    ASSERT_EQ(days.size(), c.hours.size());
    auto day = days.begin();
    for (double hours : c.hours) EXPECT_EQ((day++)->second.hours, hours);
    EXPECT_TRUE(std::isfinite(total_hours(days)));
    // A week or month row adds up several days, so it could overflow where the rows of single days
    // do not.
    for (Grouping by : {Grouping::day, Grouping::week, Grouping::month}) {
      for (const ReportRow& row : report_rows(days, by, may)) EXPECT_TRUE(std::isfinite(row.hours));
      std::string written = csv_report(days, by, may) + json_report(days, by, may, {}, {}, "UTC");
      for (const auto& line : table_report(days, by, may, {}, {}, {}))
        written += test::plain_line(line);
      // An infinite value prints as inf in plain text, but nlohmann's writer puts null for a
      // number that is not finite, so both words are looked for.
      EXPECT_EQ(written.find("inf"), std::string::npos) << written;
      EXPECT_EQ(written.find("null"), std::string::npos) << written;
    }
  }
}

// The 2 are the shift of the 5th, where 22:00 to 06:00 on one date gives -16 hours, and the record
// of the 6th, where -2 is passed over for Hours 3. That record is in the list twice, but equal
// records count once.
TEST(BuildWorkDays, CountsTheRecordsWhoseNegativeHoursWereReadAsNone) {
  const auto records = Json::parse(R"([
      {"StartTime": "2024-05-05T22:00:00", "EndTime": "2024-05-05T06:00:00"},
      {"Date": "2024-05-06", "ActualShiftHours": -2, "Hours": 3},
      {"Date": "2024-05-06", "ActualShiftHours": -2, "Hours": 3},
      {"Date": "2024-05-07", "Hours": -4, "ActualShift": {"Shift": 6}},
      {"Date": "2024-05-08", "Hours": -4, "IsAbsent": true},
      {"Date": "2024-05-09", "Hours": -4},
      {"Date": "2024-06-01", "Hours": -4, "CheckInTime": "2024-06-01T08:00:00"}])")
                           .get<std::vector<Json>>();
  // Counted records only, each once: an ActualShift's hours, an absence, a record that shows
  // no work and one outside the period lose nothing to the rule.
  EXPECT_EQ(readings_of(records, 2024y / 5 / 1, 2024y / 5 / 31).negative, 2u);
}

// A shift the rules count is work done only once it has begun: at its start, else on its day.
TEST(BuildWorkDays, CountsOnlyTheShiftsBegunByNowAndSumsThePlannedOnes) {
  // Plain times are local, so the zone has to be fixed before they can be compared with a moment.
  // Berlin is one hour ahead of UTC in December, which makes 05:30Z 06:30 there.
  test::ScopedTimeZone tz("Europe/Berlin");
  const auto records = Json::parse(R"([
      {"StartTime": "2026-12-17T05:00:00", "EndTime": "2026-12-17T06:00:00"},
      {"StartTime": "2026-12-17T07:00:00", "EndTime": "2026-12-17T14:00:00"},
      {"StartTime": "2026-12-17T06:00:00+01:00", "Hours": 2},
      {"StartTime": "2026-12-17T05:30:00Z", "Hours": 3},
      {"Date": "2026-12-17", "Hours": 1},
      {"Date": "2026-12-24", "Hours": 8, "ActivityName": "Christmas Eve"},
      {"Date": "2026-12-25", "IsAbsent": true, "Hours": 8}])")
                           .get<std::vector<Json>>();
  // The moment is 06:00 in the middle of a working day, so the 17th holds both begun and planned
  // shifts. With the moment in 2100 that readings_of passes, nothing would be left to plan.
  const ShiftReadings readings = read_shifts(records, 2026y / 12 / 1, 2026y / 12 / 31,
                                             local_instant(make_local(2026y / 12 / 17, 6h)));
  const WorkDays days = build_work_days(readings);
  // Only the 17th: the 24th is still to come, and the absence on the 25th is neither work done nor
  // planned.
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(date_text(days.begin()->first), "2026-12-17");
  EXPECT_DOUBLE_EQ(days.begin()->second.hours, 1 + 2 + 1);  // 05:00, 06:00 exactly, the day
  const PlannedShifts planned = planned_shifts(readings);
  EXPECT_EQ(planned.shifts, 3u);  // 07:00, 06:30 local (05:30Z), and the 24th
  EXPECT_DOUBLE_EQ(planned.hours, 7 + 3 + 8);
}

// The first text has quotes inside it. Json::dump would wrap it in quotes and escape the inner
// ones, and day_text must do neither.
TEST(DayText, WritesTextAsItIsAndAnythingElseAsCompactJson) {
  EXPECT_EQ(day_text(Json("Früh \"A\"")), "Früh \"A\"");
  EXPECT_EQ(day_text(Json(7.5)), "7.5");
  EXPECT_EQ(day_text(Json(true)), "true");
  EXPECT_EQ(day_text(Json::array({1, "a"})), R"([1,"a"])");
}

}  // namespace
}  // namespace korvani
