/*
 * Writes shifts as iCalendar text, reads it back and compares the events. row() builds a shift
 * from plain strings, a Case pairs it with the event it should become, and expect_events puts the
 * rows of its cases into one calendar and checks the events in order. The stamp is passed in, so
 * no result hangs on the current time. Service times without an offset do hang on the local zone,
 * so the test that uses them sets it with ScopedTimeZone.
 */
#include "report/shift_calendar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_reader.h"
#include "support/scoped_time_zone.h"
#include "util/version.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace std::string_literals;
using test::Event;
using test::read_calendar;
using test::ScopedTimeZone;

// 2026-12-15 22:15:30 UTC
const sys_seconds kStamp = sys_days{2026y / December / 15} + 22h + 15min + 30s;
// No expectation below names the account; it just has to be the same in each call.
constexpr std::string_view kAccount = "employee 4711";

// An empty text stands for a shift without that time. A text that does not parse fails the test
// but still comes back as an empty optional, so the run goes on as if the time were absent.
std::optional<ServiceDate> service_date(const char* text) {
  if (!*text) return std::nullopt;
  auto date = parse_korvani_date(Json(text));
  EXPECT_TRUE(date) << text;
  return date;
}

ShiftReading row(const char* date, const char* start, const char* end, double hours,
                 ShiftStatus status, std::string details) {
  // The date is dereferenced unchecked, so it must be a text that parse_date_text can read. Empty
  // details become a null Json, not an empty string.
  return {.date = *parse_date_text(date),
          .start = service_date(start),
          .end = service_date(end),
          .hours = hours,
          .status = status,
          .text = details.empty() ? Json() : Json(std::move(details)),
          .id = std::nullopt,
          .dated = std::nullopt};
}

// 300 characters: emoji, of four octets, fall across folds.
std::string long_name() {
  std::string name;
  // Each round adds 4 characters in 7 octets. The whole is 525 octets, far over the 75 at which
  // iCalendar folds a line.
  for (int i = 0; i < 75; ++i) name += "abc\xf0\x9f\x98\x80";
  return name;
}

// The expected end of a description. Hours are passed as text, so each case states its own
// rounding, such as 3.99999 shown as "4.00".
std::string facts(const char* status, const char* hours) {
  return "Status: "s + status + "\nHours: " + hours;
}

// One shift and the event expected from it. An empty end beside a start means an event written
// without an end.
struct Case {
  ShiftReading row;
  std::string start{}, end{};  // start "" for no event at all
  std::string summary{}, description{};
};

// The events of `cases`' rows in one calendar, against those the cases expect.
void expect_events(const std::vector<Case>& cases) {
  std::vector<ShiftReading> rows;
  std::vector<Event> expected;
  for (const Case& c : cases) {
    rows.push_back(c.row);
    // The row is already in the calendar, so an event wrongly written for it makes the counts
    // differ below.
    if (c.start.empty()) continue;
    expected.push_back({.start = c.start,
                        .end = c.end,
                        .summary = c.summary,
                        .description = c.description,
                        .stamp = "20261215T221530Z"});
  }
  std::vector<Event> events = read_calendar(shift_calendar(rows, kAccount, kStamp));
  // The loop indexes expected by the event's position, so the counts must agree first. A failure
  // here returns from this helper only; the calling test goes on.
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The expected events are built without a uid, so it is emptied before whole events are
    // compared.
    events[i].uid.clear();  // calendar_uids_test.cpp's
    EXPECT_EQ(events[i], expected[i]) << "event " << i;
  }
}

TEST(ShiftCalendar, EveryEventRoundTripsThroughAStrictParser) {
  // One zone is ahead of UTC and one behind. Only the first row, whose times carry no offset,
  // expects different moments; the +02:00 and /Date(...)/ rows must come out alike in both.
  for (const bool helsinki : {true, false}) {
    // Plain service times are local: 22:00 is 20:00 UTC in Helsinki, 03:00 the next day in
    // New York. The other forms name their moment.
    ScopedTimeZone zone(helsinki ? "Europe/Helsinki" : "America/New_York");
    SCOPED_TRACE(helsinki ? "Helsinki" : "New York");
    // The summary turns line breaks into a space; the description keeps them, with "\r\n" and a
    // lone "\r" both read back as "\n". /Date(...)/ counts milliseconds since 1970 in UTC, here
    // 09:15:30 on the 17th. The octet ff is not valid UTF-8 and becomes U+FFFD. A row without
    // times fills its day, and the end date is the day after, since an iCalendar end is exclusive:
    // 20261231 to 20270101.
    expect_events({
        {.row = row("2026-12-14", "2026-12-14T22:00:00", "2026-12-15T06:00:00", 8,
                    ShiftStatus::worked, "Night\r\nshift, desk; C:\\new\\"),
         .start = helsinki ? "20261214T200000Z" : "20261215T030000Z",
         .end = helsinki ? "20261215T040000Z" : "20261215T110000Z",
         .summary = "Night shift, desk; C:\\new\\",
         .description = "Night\nshift, desk; C:\\new\\\n\n" + facts("worked", "8.00")},
        {.row = row("2026-12-15", "", "", 0, ShiftStatus::not_worked, "Nothing"), .start = ""},
        {.row = row("2026-12-16", "2026-12-16T08:00:00+02:00", "2026-12-16T16:30:00+02:00", 8.5,
                    ShiftStatus::planned, "Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9f\x98\x80 a\rb\nc"),
         .start = "20261216T060000Z",
         .end = "20261216T143000Z",
         .summary = "Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9f\x98\x80 a b c",
         .description =
             "Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9f\x98\x80 a\nb\nc\n\n" + facts("planned", "8.50")},
        // A run of controls and blanks is one space on the summary's line; the description
        // keeps the tab.
        {.row = row("2026-12-17", "/Date(1797498930000)/", "/Date(1797526050000)/", 7.53,
                    ShiftStatus::planned, "Bell\x07\x1b[2J\x7f\xc2\x9b\x01 end\tok \xff!"s),
         .start = "20261217T091530Z",
         .end = "20261217T164730Z",
         .summary = "Bell [2J end ok \xef\xbf\xbd!",
         .description = "Bell[2J end\tok \xef\xbf\xbd!\n\n" + facts("planned", "7.53")},
        {.row = row("2026-12-31", "", "", 0, ShiftStatus::planned, long_name()),
         .start = "20261231",
         .end = "20270101",
         .summary = long_name(),
         .description = long_name() + "\n\n" + facts("planned", "0.00")},
    });
  }
  // No rows still give a calendar that can be read, with no events in it.
  EXPECT_TRUE(read_calendar(shift_calendar({}, kAccount, kStamp)).empty());
}

// A start and hours make a length when no end does; an absence is timed only between a start
// and an end; nothing is written past 9999-12-31.
TEST(ShiftCalendar, EventsLastTheirTimesOrTheirHours) {
  // The status as the description spells it. The summary has its own capitalised word: alone when
  // the row has no text, and before the text for an absence, as in "Absent: Sick".
  const char* w = "worked";
  const char* p = "planned";
  const char* a = "absent";
  // An end not after the start gives way to the hours: 10:00 with an end of 09:00 and 2 hours
  // lasts until 12:00. Lengths are cut to whole seconds: 0.0001 hours is 0.36 s, so no end, and
  // 3.99999 hours is 14399.964 s, so 20:00:00 runs to 23:59:59. Hours without a start time
  // nothing: 6 hours on 2026-12-07 fill the day. 23:00-05:00 on 9999-12-31 is 04:00 UTC in the
  // year 10000, too long for a four-digit year.
  expect_events({
      {.row = row("2026-12-01", "2026-12-01T07:00:00Z", "", 7.5, ShiftStatus::worked, "Hours"),
       .start = "20261201T070000Z",
       .end = "20261201T143000Z",
       .summary = "Hours",
       .description = "Hours\n\n" + facts(w, "7.50")},
      // The end wins over hours that say otherwise.
      {.row = row("2026-12-02", "2026-12-02T07:00:00Z", "2026-12-02T15:00:00Z", 4,
                  ShiftStatus::worked, "End"),
       .start = "20261202T070000Z",
       .end = "20261202T150000Z",
       .summary = "End",
       .description = "End\n\n" + facts(w, "4.00")},
      {.row = row("2026-12-03", "2026-12-03T10:00:00Z", "2026-12-03T09:00:00Z", 2,
                  ShiftStatus::worked, "Backwards, with hours"),
       .start = "20261203T100000Z",
       .end = "20261203T120000Z",
       .summary = "Backwards, with hours",
       .description = "Backwards, with hours\n\n" + facts(w, "2.00")},
      {.row = row("2026-12-04", "2026-12-04T10:00:00Z", "2026-12-04T09:00:00Z", 0,
                  ShiftStatus::worked, "Backwards"),
       .start = "20261204T100000Z",
       .end = "",
       .summary = "Backwards",
       .description = "Backwards\n\n" + facts(w, "0.00")},
      {.row = row("2026-12-05", "2026-12-05T07:00:00Z", "", 0, ShiftStatus::planned, ""),
       .start = "20261205T070000Z",
       .end = "",
       .summary = "Planned",
       .description = facts(p, "0.00")},
      // Less than a second is no length in whole seconds.
      {.row = row("2026-12-06", "2026-12-06T07:00:00Z", "", 0.0001, ShiftStatus::planned, ""),
       .start = "20261206T070000Z",
       .end = "",
       .summary = "Planned",
       .description = facts(p, "0.00")},
      {.row = row("2026-12-07", "", "", 6, ShiftStatus::worked, ""),
       .start = "20261207",
       .end = "20261208",
       .summary = "Worked",
       .description = facts(w, "6.00")},
      {.row = row("2026-12-08", "2026-12-08T08:00:00Z", "2026-12-08T12:00:00Z", 0,
                  ShiftStatus::absent, "Doctor"),
       .start = "20261208T080000Z",
       .end = "20261208T120000Z",
       .summary = "Absent: Doctor",
       .description = "Doctor\n\n" + facts(a, "0.00")},
      {.row = row("2026-12-09", "2026-12-09T08:00:00Z", "", 0, ShiftStatus::absent, "Sick"),
       .start = "20261209",
       .end = "20261210",
       .summary = "Absent: Sick",
       .description = "Sick\n\n" + facts(a, "0.00")},
      {.row = row("2026-12-10", "2026-12-10T00:00:00Z", "2026-12-10T00:00:00Z", 0,
                  ShiftStatus::absent, ""),
       .start = "20261210",
       .end = "20261211",
       .summary = "Absent",
       .description = facts(a, "0.00")},
      // A text of blanks and line breaks says nothing.
      {.row = row("2026-12-11", "", "", 0, ShiftStatus::absent, " \r\n "),
       .start = "20261211",
       .end = "20261212",
       .summary = "Absent",
       .description = facts(a, "0.00")},
      {.row = row("2026-12-12", "", "", 0, ShiftStatus::worked, "\n"),
       .start = "20261212",
       .end = "20261213",
       .summary = "Worked",
       .description = facts(w, "0.00")},
      {.row = row("9999-12-31", "", "", 8, ShiftStatus::planned, "Last day"),
       .start = "99991231",
       .end = "",
       .summary = "Last day",
       .description = "Last day\n\n" + facts(p, "8.00")},
      {.row = row("9999-12-31", "9999-12-31T20:00:00Z", "", 8, ShiftStatus::planned, "Hours"),
       .start = "99991231T200000Z",
       .end = "",
       .summary = "Hours",
       .description = "Hours\n\n" + facts(p, "8.00")},
      {.row = row("9999-12-31", "9999-12-31T20:00:00Z", "9999-12-31T23:00:00-05:00", 9,
                  ShiftStatus::planned, "End"),
       .start = "99991231T200000Z",
       .end = "",
       .summary = "End",
       .description = "End\n\n" + facts(p, "9.00")},
      {.row = row("9999-12-31", "9999-12-31T20:00:00Z", "", 3.99999, ShiftStatus::planned, "To"),
       .start = "99991231T200000Z",
       .end = "99991231T235959Z",
       .summary = "To",
       .description = "To\n\n" + facts(p, "4.00")},
      // A start past 9999 in UTC: all day on its own date.
      {.row = row("9999-12-31", "9999-12-31T23:00:00-05:00", "", 1, ShiftStatus::planned, "After"),
       .start = "99991231",
       .end = "",
       .summary = "After",
       .description = "After\n\n" + facts(p, "1.00")},
  });
}

TEST(ShiftCalendar, TheCalendarNamesItselfAndAsksToBeFetchedHourly) {
  // Once without rows and once with one, as the properties must not depend on the shifts.
  for (const std::vector<ShiftReading>& rows :
       {std::vector<ShiftReading>{}, {row("2026-12-01", "", "", 1, ShiftStatus::worked, "X")}}) {
    // The order counts too. The version comes from version(), so a new release needs no change
    // here. The name and the refresh time each stand twice, as a standard property and in the X-
    // form that some calendar programs read.
    EXPECT_EQ(test::calendar_properties(shift_calendar(rows, kAccount, kStamp)),
              (std::vector<std::string>{
                  "VERSION:2.0", "PRODID:-//korvani//korvani "s + std::string(version()) + "//EN",
                  "CALSCALE:GREGORIAN", "NAME:Korvani shifts", "X-WR-CALNAME:Korvani shifts",
                  "REFRESH-INTERVAL;VALUE=DURATION:PT1H", "X-PUBLISHED-TTL:PT1H"}));
  }
}

}  // namespace
}  // namespace korvani
