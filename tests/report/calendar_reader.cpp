/*
 * Turns calendar text into plain event records for the tests to compare, and reports each broken
 * rule as a gtest failure instead of throwing. read_calendar checks the raw lines first, because
 * line faults are lost once the text is parsed, then has libical parse and check the tree and
 * copies the fields out of it. calendar_properties parses in the same way but skips the line
 * checks. The parsed tree has a single owner, and the component and property pointers are borrowed
 * from it, so what is returned is copied into strings before the owner goes.
 */
#include "calendar_reader.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <memory>
#include <string_view>
#include <utility>

#include "util/utf8.h"

namespace korvani::test {
namespace {

// RFC 5545's TEXT: a backslash only before another, ";", ",", "n" or "N"; no bare ";" or ",".
bool escaped_text(std::string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == ';' || value[i] == ',') return false;
    // The ++i steps onto the escaped character, so the loop's own step passes it and the comma of
    // "\," is not taken for a bare one. A backslash at the very end stops at the size test, before
    // value[i] is read.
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
  // This also makes the loop sound: while text is left it still ends in CR LF, so find never gives
  // npos. A failure returns from this function only, and the caller goes on to parse.
  ASSERT_TRUE(ics.ends_with("\r\n"));
  std::string unfolded;
  while (!ics.empty()) {
    const std::size_t end = ics.find("\r\n");
    const std::string_view line = ics.substr(0, end);
    EXPECT_LE(line.size(), 75u) << line;
    for (std::size_t pos = 0; pos < line.size();) {
      // decode moves pos on, so the loop has no step of its own. Decoding starts anew at each
      // line, which is how a character split by a fold shows as invalid.
      const char32_t cp = utf8::decode(line, pos);
      EXPECT_TRUE(cp == U'\t' || (cp != utf8::kInvalid && !utf8::is_control(cp))) << line;
    }
    if (line.starts_with(' ')) {
      unfolded += line.substr(1);
    } else {
      unfolded = line;
    }
    ics.remove_prefix(end + 2);
    // ics already starts at the next line here, and a leading space there means the value goes on.
    // Only the unfolded value can be judged, since a fold may part a backslash from the character
    // it escapes.
    if ((ics.empty() || !ics.starts_with(' ')) &&
        (unfolded.starts_with("SUMMARY:") || unfolded.starts_with("DESCRIPTION:"))) {
      EXPECT_TRUE(escaped_text(unfolded.substr(unfolded.find(':') + 1))) << unfolded;
    }
  }
}

// libical gives null for a property that is not there, and a std::string must not be built from
// null.
std::string text(const char* value) { return value ? value : ""; }

std::string time_of(icalcomponent* event, icalproperty_kind kind) {
  icalproperty* property = icalcomponent_get_first_property(event, kind);
  if (!property) return "";
  // A kind other than start or end is read as a DTSTAMP, so callers must pass one of these three.
  const icaltimetype time = kind == ICAL_DTSTART_PROPERTY ? icalproperty_get_dtstart(property)
                            : kind == ICAL_DTEND_PROPERTY ? icalproperty_get_dtend(property)
                                                          : icalproperty_get_dtstamp(property);
  return icaltime_as_ical_string(time);
}

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// The VCALENDAR of `ics`, or none (a failure) when the parser found none.
Component parsed(const std::string& ics) {
  // Were errors fatal, libical would abort the whole test program on bad input.
  icalerror_set_errors_are_fatal(0);
  Component calendar(icalparser_parse_string(ics.c_str()), icalcomponent_free);
  if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) {
    ADD_FAILURE() << "no VCALENDAR in\n" << ics;
    return {nullptr, icalcomponent_free};
  }
  return calendar;
}

}  // namespace

void PrintTo(const Event& e, std::ostream* out) {
  *out << "{" << e.start << ", " << e.end << ", \"" << e.summary << "\", \"" << e.description
       << "\", " << e.uid << ", " << e.stamp << "}";
}

std::vector<Event> read_calendar(const std::string& ics) {
  expect_sound_lines(ics);
  const Component owned = parsed(ics);
  icalcomponent* calendar = owned.get();
  if (!calendar) return {};
  EXPECT_TRUE(icalrestriction_check(calendar));
  EXPECT_EQ(icalcomponent_count_errors(calendar), 0) << icalcomponent_as_ical_string(calendar);
  std::vector<Event> events;
  // Walks components of every kind, not events alone, so that a stray one fails the test instead
  // of being passed over.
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

std::vector<std::string> calendar_properties(const std::string& ics) {
  const Component owned = parsed(ics);
  std::vector<std::string> found;
  if (!owned) return found;
  for (icalproperty* property = icalcomponent_get_first_property(owned.get(), ICAL_ANY_PROPERTY);
       property; property = icalcomponent_get_next_property(owned.get(), ICAL_ANY_PROPERTY)) {
    std::string line = text(icalproperty_as_ical_string(property));
    while (line.ends_with('\n') || line.ends_with('\r')) line.pop_back();
    found.push_back(std::move(line));
  }
  return found;
}

}  // namespace korvani::test
