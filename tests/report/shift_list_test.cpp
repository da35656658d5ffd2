// The records of a period one by one: the status the report's rules and the clock give each,
// the columns, the order, and what is left out.

#include "report/shift_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/shift_formats.h"
#include "support/scoped_time_zone.h"

namespace korvani {
namespace {

using namespace std::chrono;
using test::ScopedTimeZone;

// Noon of 2026-12-15, local time, as the moment it is in the zone TZ names.
sys_time<microseconds> local_noon() {
  return service_instant(ServiceDate{make_local(2026y / 12 / 15, 12h), std::nullopt, std::nullopt});
}

ShiftReadings listed(const std::vector<Json>& records) {
  return list_shifts(read_shifts(records, 2026y / 12 / 1, 2026y / 12 / 31, local_noon()));
}

TEST(ShiftList, EachKindOfRecordHasItsStatusAroundNowInEitherZone) {
  struct Case {
    const char* name;
    const char* record;
    const char* in_berlin;    // status at noon in Berlin (11:00 UTC)
    const char* in_new_york;  // and at noon in New York (17:00 UTC)
  };
  const Case cases[] = {
      {"a shift that began this morning", R"({"StartTime": "2026-12-15T08:00:00"})", "worked",
       "worked"},
      {"a shift that starts at noon has started",
       R"({"StartTime": "2026-12-15T12:00:00", "EndTime": "2026-12-15T18:00:00"})", "worked",
       "worked"},
      {"a shift of this afternoon", R"({"StartTime": "2026-12-15T12:00:01"})", "planned",
       "planned"},
      {"a shift of tomorrow, with hours and no start", R"({"Date": "2026-12-16", "Hours": 8})",
       "planned", "planned"},
      {"today's hours without a start: the day has begun", R"({"Date": "2026-12-15", "Hours": 8})",
       "worked", "worked"},
      {"a check-in only", R"({"Date": "2026-12-15", "CheckInTime": "2026-12-15T07:00:00"})",
       "worked", "worked"},
      {"a start given as a moment: 12:30 UTC",
       R"({"StartTime": "2026-12-15T12:30:00Z", "EndTime": "2026-12-15T20:30:00Z"})", "planned",
       "worked"},
      {"a start in the millisecond form: 2026-12-15 14:00 UTC",
       R"({"StartTime": "/Date(1797343200000)/"})", "planned", "worked"},
      {"an absence, past or ahead", R"({"StartTime": "2026-12-16T08:00:00", "IsAbsent": true})",
       "absent", "absent"},
      {"a plan with a department and nothing more",
       R"({"Date": "2026-12-16", "DepartmentName": "Dock"})", "not worked", "not worked"},
      {"a past day without hours", R"({"Date": "2026-12-14", "ActualShiftHours": 0})", "not worked",
       "not worked"},
  };
  for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
    const ScopedTimeZone tz(zone);
    const bool berlin = std::string(zone) == "Europe/Berlin";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(zone) + ": " + c.name);
      const ShiftReadings list = listed({Json::parse(c.record)});
      ASSERT_EQ(list.rows.size(), 1u);
      EXPECT_EQ(status_name(list.rows[0].status), berlin ? c.in_berlin : c.in_new_york);
    }
  }
}

TEST(ShiftList, ColumnsAreTheReportsDayHoursAndDescriptionWithTheWallClockTimes) {
  const ScopedTimeZone tz("Europe/Berlin");
  const ShiftReadings list = listed({
      Json::parse(R"({"Date": "2026-12-16", "StartTime": "2026-12-15T22:00:00",
          "EndTime": "2026-12-16T06:30:00", "ActivityName": "Night", "DepartmentName": "Dock"})"),
      Json::parse(R"({"StartTime": "2026-12-17T08:00:00", "IsAbsent": true, "Hours": 8,
          "ActualShiftText": "Sick leave"})"),
      Json::parse(R"({"Date": "2026-12-18", "ActualShift": {"Shift": 6}, "Hours": 9})"),
      Json::parse(R"({"Date": "2026-12-19", "IsAbsent": 1})"),
      Json::parse(R"({"Date": "2026-12-20", "Hours": 0})"),
  });
  ASSERT_EQ(list.rows.size(), 5u);
  // Filed under its "Date", its times as written, the day named where it is another; an
  // absence adds no hours, as in the report; a row without a text is named by its status.
  EXPECT_EQ(shifts_csv(list.rows),
            "date,start,end,hours,status,details\n"
            "2026-12-16,2026-12-15 22:00,06:30,8.50,planned,Night\n"
            "2026-12-17,08:00,,0.00,absent,Sick leave\n"
            "2026-12-18,,,6.00,planned,Planned\n"
            "2026-12-19,,,0.00,absent,Absent\n"
            "2026-12-20,,,0.00,not worked,Not worked\n");
}

// A time that falls on another local day than the record's date says that day, so the list
// and the calendar, which writes the moment, agree.
TEST(ShiftList, ATimeOnAnotherLocalDayNamesThatDay) {
  const std::vector<Json> records = {Json::parse(
      R"({"StartTime": "2026-12-20T00:00:00+01:00", "EndTime": "2026-12-20T06:00:00+01:00"})")};
  struct Case {
    const char* zone;
    const char* line;
  };
  const Case cases[] = {
      {"America/New_York", "2026-12-20,2026-12-19 18:00,00:00,6.00,planned,Planned"},
      {"Europe/Berlin", "2026-12-20,00:00,06:00,6.00,planned,Planned"},
      {"Asia/Tokyo", "2026-12-20,08:00,14:00,6.00,planned,Planned"},
  };
  for (const Case& c : cases) {
    const ScopedTimeZone tz(c.zone);
    const std::string csv = shifts_csv(listed(records).rows);
    EXPECT_EQ(csv.substr(csv.find('\n') + 1), std::string(c.line) + "\n") << c.zone;
  }
}

TEST(ShiftList, OneRowARecordOldestFirstWithinThePeriodAndUndatedOnesCounted) {
  const ScopedTimeZone tz("UTC");
  const std::vector<Json> records = {
      Json::parse(R"({"StartTime": "2026-12-20T14:00:00", "ActivityName": "late"})"),
      Json::parse(R"({"StartTime": "2026-12-20T06:00:00", "ActivityName": "early"})"),
      Json::parse(R"({"Date": "2026-12-20", "Hours": 2, "ActivityName": "untimed"})"),
      Json::parse(R"({"Date": "2026-12-02", "Hours": 1, "ActivityName": "first"})"),
      // Ordered by the moment they start, and by their own text where that ties.
      Json::parse(R"({"StartTime": "2026-12-21T08:30:00Z", "ActivityName": "08:30 UTC"})"),
      Json::parse(R"({"StartTime": "2026-12-21T09:00:00+01:00", "ActivityName": "08:00 UTC b"})"),
      Json::parse(R"({"StartTime": "2026-12-21T08:00:00Z", "ActivityName": "08:00 UTC a"})"),
      // The same record again, its members in another order: one shift.
      Json::parse(R"({"ActivityName": "early", "StartTime": "2026-12-20T06:00:00"})"),
      // Outside the period, or no record at all.
      Json::parse(R"({"Date": "2026-11-30", "Hours": 8})"),
      Json::parse(R"({"Date": "2027-01-01", "Hours": 8})"),
      Json::parse(R"([1, 2])"),
      Json::parse(R"({"Hours": 8})"),
      // A date that does not read, twice: one record left out.
      Json::parse(R"({"Date": "15/12/2026", "Hours": 8})"),
      Json::parse(R"({"Date": "15/12/2026", "Hours": 8})"),
      Json::parse(R"({"Date": "soon", "StartTime": "2026-12-20T06:00:00"})"),
  };
  const ShiftReadings list = listed(records);
  std::vector<std::string> order;
  for (const ShiftReading& row : list.rows)
    order.push_back(date_text(row.date) + " " + shown_text(row));
  EXPECT_EQ(order,
            (std::vector<std::string>{"2026-12-02 first", "2026-12-20 untimed", "2026-12-20 early",
                                      "2026-12-20 late", "2026-12-21 08:00 UTC a",
                                      "2026-12-21 08:00 UTC b", "2026-12-21 08:30 UTC"}));
  EXPECT_EQ(list.undated, 2u);
}

}  // namespace
}  // namespace korvani
