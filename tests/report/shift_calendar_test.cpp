#include "report/shift_calendar.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/scoped_time_zone.h"
#include "util/utf8.h"
#include "util/version.h"

namespace korvani {
namespace {

using namespace std::chrono;
using namespace std::string_literals;
using test::ScopedTimeZone;

// 2026-12-15 22:15:30 UTC
const sys_seconds kStamp = sys_days{2026y / December / 15} + 22h + 15min + 30s;

// An event as the parser read it. Times as libical writes them ("20261216T060000Z", or
// "20261218" for a date), "" for a property that is not there.
struct Event {
  std::string start{}, end{}, summary{}, description{}, uid{}, stamp{};
  bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* out) {
  *out << "{" << e.start << ", " << e.end << ", \"" << e.summary << "\", \"" << e.description
       << "\", " << e.uid << ", " << e.stamp << "}";
}

// RFC 5545's TEXT: a backslash only before another, ";", ",", "n" or "N"; no bare ";" or ",".
bool escaped_text(std::string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == ';' || value[i] == ',') return false;
    if (value[i] == '\\' &&
        (++i == value.size() || !std::string_view("\\;,nN").contains(value[i]))) {
      return false;
    }
  }
  return true;
}

// What a lenient parser lets pass: CR LF after every line, none past 75 octets, each line
// UTF-8 on its own (no fold inside a character), no control but tab, TEXT values escaped.
void expect_sound_lines(std::string_view ics) {
  ASSERT_TRUE(ics.ends_with("\r\n"));
  std::string unfolded;
  while (!ics.empty()) {
    const std::size_t end = ics.find("\r\n");
    const std::string_view line = ics.substr(0, end);
    EXPECT_LE(line.size(), 75u) << line;
    for (std::size_t pos = 0; pos < line.size();) {
      const char32_t cp = utf8::decode(line, pos);
      EXPECT_TRUE(cp == U'\t' || (cp != utf8::kInvalid && !utf8::is_control(cp))) << line;
    }
    if (line.starts_with(' ')) {
      unfolded += line.substr(1);
    } else {
      unfolded = line;
    }
    ics.remove_prefix(end + 2);
    if ((ics.empty() || !ics.starts_with(' ')) &&
        (unfolded.starts_with("SUMMARY:") || unfolded.starts_with("DESCRIPTION:"))) {
      EXPECT_TRUE(escaped_text(unfolded.substr(unfolded.find(':') + 1))) << unfolded;
    }
  }
}

std::string text(const char* value) { return value ? value : ""; }

std::string time_of(icalcomponent* event, icalproperty_kind kind) {
  icalproperty* property = icalcomponent_get_first_property(event, kind);
  if (!property) return "";
  const icaltimetype time = kind == ICAL_DTSTART_PROPERTY ? icalproperty_get_dtstart(property)
                            : kind == ICAL_DTEND_PROPERTY ? icalproperty_get_dtend(property)
                                                          : icalproperty_get_dtstamp(property);
  return icaltime_as_ical_string(time);
}

std::string calendar_property(icalcomponent* calendar, icalproperty_kind kind) {
  icalproperty* property = icalcomponent_get_first_property(calendar, kind);
  return property ? text(icalproperty_get_value_as_string(property)) : "";
}

// The events of `ics` as libical reads them, after its checks of RFC 5545's rules for each
// component (the properties required, and how often each may appear) and of every value.
std::vector<Event> read_calendar(const std::string& ics) {
  expect_sound_lines(ics);
  icalerror_set_errors_are_fatal(0);
  const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> owned(
      icalparser_parse_string(ics.c_str()), icalcomponent_free);
  icalcomponent* calendar = owned.get();
  if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
    ADD_FAILURE() << "no VCALENDAR in\n" << ics;
    return {};
  }
  EXPECT_TRUE(icalrestriction_check(calendar));
  EXPECT_EQ(icalcomponent_count_errors(calendar), 0) << icalcomponent_as_ical_string(calendar);
  EXPECT_EQ(calendar_property(calendar, ICAL_VERSION_PROPERTY), "2.0");
  EXPECT_EQ(calendar_property(calendar, ICAL_PRODID_PROPERTY),
            "-//korvani//korvani "s + std::string(version()) + "//EN");
  EXPECT_EQ(calendar_property(calendar, ICAL_CALSCALE_PROPERTY), "GREGORIAN");
  std::vector<Event> events;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
       event; event = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
    EXPECT_EQ(icalcomponent_isa(event), ICAL_VEVENT_COMPONENT);
    events.push_back({.start = time_of(event, ICAL_DTSTART_PROPERTY),
                      .end = time_of(event, ICAL_DTEND_PROPERTY),
                      .summary = text(icalcomponent_get_summary(event)),
                      .description = text(icalcomponent_get_description(event)),
                      .uid = text(icalcomponent_get_uid(event)),
                      .stamp = time_of(event, ICAL_DTSTAMP_PROPERTY)});
  }
  return events;
}

std::optional<ServiceDate> service_date(const char* text) {
  if (!*text) return std::nullopt;
  auto date = parse_korvani_date(Json(text));
  EXPECT_TRUE(date) << text;
  return date;
}

ShiftReading row(const char* date, const char* start, const char* end, double hours,
                 ShiftStatus status, std::string details) {
  return {.date = *parse_date_text(date),
          .start = service_date(start),
          .end = service_date(end),
          .hours = hours,
          .status = status,
          .text = details.empty() ? Json() : Json(std::move(details)),
          .id = std::nullopt};
}

// 300 characters: emoji, of four octets, fall across folds.
std::string long_name() {
  std::string name;
  for (int i = 0; i < 75; ++i) name += "abc\xf0\x9f\x98\x80";
  return name;
}

TEST(ShiftCalendar, EveryEventRoundTripsThroughAStrictParser) {
  struct Case {
    ShiftReading row;
    std::string start{}, end{};  // start "" for no event at all
    std::string summary{}, description{};
  };
  for (const bool helsinki : {true, false}) {
    // Plain service times are local: 22:00 is 20:00 UTC in Helsinki, 03:00 the next day in
    // New York. The other forms name their moment.
    ScopedTimeZone zone(helsinki ? "Europe/Helsinki" : "America/New_York");
    const std::vector<Case> cases = {
        {.row = row("2026-12-14", "2026-12-14T22:00:00", "2026-12-15T06:00:00", 8,
                    ShiftStatus::worked, "Night\r\nshift, desk; C:\\new\\"),
         .start = helsinki ? "20261214T200000Z" : "20261215T030000Z",
         .end = helsinki ? "20261215T040000Z" : "20261215T110000Z",
         .summary = "Night\nshift, desk; C:\\new\\",
         .description = "Status: worked\nHours: 8.00"},
        {.row = row("2026-12-15", "", "", 0, ShiftStatus::not_worked, "Nothing"), .start = ""},
        {.row = row("2026-12-16", "2026-12-16T08:00:00+02:00", "2026-12-16T16:30:00+02:00", 8.5,
                    ShiftStatus::planned, "Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9f\x98\x80 a\rb\nc"),
         .start = "20261216T060000Z",
         .end = "20261216T143000Z",
         .summary = "Caf\xc3\xa9 \xe2\x98\x95 \xf0\x9f\x98\x80 a\nb\nc",
         .description = "Status: planned\nHours: 8.50"},
        {.row = row("2026-12-17", "/Date(1797498930000)/", "/Date(1797526050000)/", 7.53,
                    ShiftStatus::planned, "Bell\x07\x1b[2J\x7f\xc2\x9b\x01 end\tok \xff!"s),
         .start = "20261217T091530Z",
         .end = "20261217T164730Z",
         .summary = "Bell[2J end\tok \xef\xbf\xbd!",
         .description = "Status: planned\nHours: 7.53"},
        {.row = row("2026-12-18", "2026-12-18T08:00:00Z", "2026-12-18T16:00:00Z", 0,
                    ShiftStatus::absent, "Sick leave"),
         .start = "20261218",
         .end = "20261219",
         .summary = "Absent: Sick leave",
         .description = "Status: absent\nHours: 0.00"},
        {.row = row("2026-12-18", "", "", 0, ShiftStatus::absent, ""),
         .start = "20261218",
         .end = "20261219",
         .summary = "Absent",
         .description = "Status: absent\nHours: 0.00"},
        {.row = row("2026-12-19", "2026-12-19T07:00:00Z", "", 0, ShiftStatus::planned, "Early"),
         .start = "20261219T070000Z",
         .end = "",
         .summary = "Early",
         .description = "Status: planned\nHours: 0.00"},
        {.row = row("2026-12-20", "2026-12-20T10:00:00Z", "2026-12-20T09:00:00Z", -1,
                    ShiftStatus::planned, "Backwards"),
         .start = "20261220T100000Z",
         .end = "",
         .summary = "Backwards",
         .description = "Status: planned\nHours: -1.00"},
        {.row = row("2026-12-31", "", "", 0, ShiftStatus::planned, long_name()),
         .start = "20261231",
         .end = "20270101",
         .summary = long_name(),
         .description = "Status: planned\nHours: 0.00"},
    };
    std::vector<ShiftReading> rows;
    std::vector<Event> expected;
    for (const Case& c : cases) {
      rows.push_back(c.row);
      if (c.start.empty()) continue;
      expected.push_back({.start = c.start,
                          .end = c.end,
                          .summary = c.summary,
                          .description = c.description,
                          .stamp = "20261215T221530Z"});
    }
    std::vector<Event> events = read_calendar(shift_calendar(rows, kStamp));
    for (Event& event : events) event.uid.clear();  // the next test's
    EXPECT_EQ(events, expected) << (helsinki ? "Helsinki" : "New York");
  }
  EXPECT_TRUE(read_calendar(shift_calendar({}, kStamp)).empty());
}

std::vector<std::string> uids(const std::vector<ShiftReading>& rows) {
  std::vector<std::string> found;
  for (const Event& event : read_calendar(shift_calendar(rows, kStamp))) found.push_back(event.uid);
  return found;
}

TEST(ShiftCalendar, UidsNameTheRecordOnEveryRunAndMachineAndDifferWithinAFile) {
  std::vector<std::vector<std::string>> written;
  for (const char* zone : {"Europe/Helsinki", "America/New_York"}) {
    ScopedTimeZone tz(zone);
    const std::vector<ShiftReading> rows = {
        row("2026-12-16", "2026-12-16T08:00:00+02:00", "2026-12-16T16:00:00+02:00", 8,
            ShiftStatus::planned, "Kitchen"),
        // Another record at the same start, and a copy of the first.
        row("2026-12-16", "2026-12-16T08:00:00+02:00", "2026-12-16T12:00:00+02:00", 4,
            ShiftStatus::planned, "Bar"),
        row("2026-12-16", "2026-12-16T08:00:00+02:00", "2026-12-16T16:00:00+02:00", 8,
            ShiftStatus::planned, "Kitchen"),
        row("2026-12-16", "2026-12-16T08:00:00+02:00", "", 0, ShiftStatus::absent, "Leave"),
        row("2026-12-17", "2026-12-17T08:00:00", "2026-12-17T16:00:00", 8, ShiftStatus::planned,
            "Kitchen"),
        row("2026-12-17", "/Date(1797498930000)/", "", 0, ShiftStatus::planned, "Kitchen"),
        row("2026-12-18", "", "", 0, ShiftStatus::planned, "Kitchen"),
        row("2026-12-19", "", "", 0, ShiftStatus::planned, "Kitchen"),
    };
    const std::vector<std::string> found = uids(rows);
    EXPECT_EQ(std::set(found.begin(), found.end()).size(), rows.size()) << zone;
    EXPECT_EQ(uids(rows), found) << zone;
    written.push_back(found);

    // The record worked: other hours, end and text, the same event.
    std::vector<ShiftReading> worked = {row("2026-12-16", "2026-12-16T08:00:00+02:00",
                                            "2026-12-16T17:15:00+02:00", 9.25, ShiftStatus::worked,
                                            "Kitchen (covered)")};
    EXPECT_EQ(uids(worked).at(0), found.at(0)) << zone;
  }
  // Plain times, which each zone reads as another moment, name the same record in both.
  EXPECT_EQ(written.at(0), written.at(1));
  // FNV-1a of "shift utc 1797400800000000", the start in microseconds since 1970.
  EXPECT_EQ(written.at(0).at(0), "1dcb27697f10f8c3@korvani");
  EXPECT_EQ(written.at(0).at(1), "1dcb27697f10f8c3-1@korvani");
  EXPECT_EQ(written.at(0).at(2), "1dcb27697f10f8c3-2@korvani");
}

}  // namespace
}  // namespace korvani
