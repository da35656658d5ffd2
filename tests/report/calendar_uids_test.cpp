// The calendar's UIDs, from the service's records as the shifts command reads them: what keeps
// an event's UID, what changes it, and that one file never holds the same UID twice.

#include "report/calendar_uids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "calendar_reader.h"
#include "report/shift_calendar.h"
#include "support/scoped_time_zone.h"

namespace korvani {
namespace {

using namespace std::chrono;
using test::Event;
using test::read_calendar;
using test::ScopedTimeZone;
using ::testing::MatchesRegex;

// 2026-12-15 22:15:30 UTC
const sys_seconds kStamp = sys_days{2026y / December / 15} + 22h + 15min + 30s;
// The day before the earliest shifts of most records here, so they are still to come unless a case
// passes a later now.
const Instant kNow{kStamp};
constexpr std::string_view kAccount = "employee 4711";

// The range spans both 2026 and 2027, so no record in these tests falls outside it.
std::vector<ShiftReading> rows_of(const std::string& json, Instant now = kNow) {
  const Json records = Json::parse(json);
  const std::vector<Json> list(records.begin(), records.end());
  return read_shifts(list, 2026y / 1 / 1, 2027y / 12 / 31, now).rows;
}

// The stamp stays kStamp whatever now is. Two calendars read at different moments therefore differ
// only through their records, and whole events can be compared.
std::string calendar_of(const std::string& json, std::string_view account = kAccount,
                        Instant now = kNow) {
  return shift_calendar(rows_of(json, now), account, kStamp);
}

// Going through read_calendar means that each test using this helper also checks the lines and the
// structure of the file written.
std::vector<Event> events_of(const std::string& json, std::string_view account = kAccount,
                             Instant now = kNow) {
  return read_calendar(calendar_of(json, account, now));
}

// The UIDs stay in the order of the file's events, and the tests below match them to records by
// that position.
std::vector<std::string> uids_of(const std::string& json, std::string_view account = kAccount) {
  std::vector<std::string> uids;
  for (const Event& event : events_of(json, account)) uids.push_back(event.uid);
  return uids;
}

// The UID of the one event of `json`'s records whose summary is `summary`.
std::string uid_of(const std::string& json, const std::string& summary) {
  // Empty stands for "not found yet", which is why a second match fails the check inside the loop.
  std::string found;
  for (const Event& event : events_of(json)) {
    if (event.summary == summary) {
      EXPECT_EQ(found, "") << "two events " << summary;
      found = event.uid;
    }
  }
  EXPECT_NE(found, "") << "no event " << summary;
  return found;
}

// Equal UIDs collapse into one, so a set smaller than the list it came from means a UID was used
// twice.
std::set<std::string> distinct(const std::vector<std::string>& uids) {
  return {uids.begin(), uids.end()};
}

// Takes a copy, so the caller's list keeps its order. Sorted by UID, two lists can be compared
// without regard to where each record stood.
std::vector<Event> by_uid(std::vector<Event> events) {
  std::ranges::sort(events, {}, &Event::uid);
  return events;
}

// Only the order of the records changes. Each record keeps its members and values through the
// parse and the dump.
std::string reversed(const std::string& json) {
  Json records = Json::parse(json);
  std::reverse(records.begin(), records.end());
  return records.dump();
}

// Each case writes two versions of one record to separate calendars and compares the UIDs. With a
// ShiftId, time and text may change freely; without one, the start and the text have to stay,
// while the end and the hours may change.
TEST(CalendarUids, ARecordKeepsItsUidByItsShiftIdElseByItsMomentAndText) {
  // 08:00 at +02:00 is 06:00 UTC, which is also what 1797400800000 milliseconds come to. The +0100
  // in that form does not move the instant, so the two records share a UID.
  const std::string kitchen = R"({"StartTime": "2026-12-16T08:00:00+02:00",
      "EndTime": "2026-12-16T16:00:00+02:00", "ActivityName": "Kitchen"})";
  // The base for most of the ShiftId cases. Its times carry no offset, unlike those of the record
  // above.
  const std::string with_id =
      R"({"ShiftId": 42, "StartTime": "2026-12-16T08:00:00", "EndTime": "2026-12-16T16:00:00",
          "ActivityName": "Kitchen"})";
  struct Case {
    const char* name;
    std::string before, after;
    bool same;
    Instant now_after = kNow;
  };
  // The two versions must differ in something the calendar shows, or the check that the events are
  // unequal fails. That is why the case of 42 against "42" changes the text as well. The worked
  // case is read on 17 December, after the shift has ended, to show that a shift keeps its UID
  // once it is past.
  const std::vector<Case> cases = {
      {"ShiftId, moved", with_id,
       R"({"ShiftId": 42, "StartTime": "2026-12-18T10:00:00", "EndTime": "2026-12-18T18:30:00",
           "ActivityName": "Kitchen"})",
       true},
      {"ShiftId, another text", with_id,
       R"({"ShiftId": 42, "StartTime": "2026-12-16T08:00:00", "EndTime": "2026-12-16T16:00:00",
           "ActivityName": "Bar"})",
       true},
      {"ShiftId, turned into an absence", with_id,
       R"({"ShiftId": 42, "Date": "2026-12-16", "IsAbsent": true, "ActivityName": "Sick"})", true},
      {"ShiftId as a number and as text", with_id,
       R"({"ShiftId": "42", "StartTime": "2026-12-16T08:00:00",
           "EndTime": "2026-12-16T16:00:00", "ActivityName": "Kitchen, desk 2"})",
       true},
      {"ShiftId as text, moved",
       R"({"ShiftId": "S-7", "StartTime": "2026-12-16T08:00:00", "ActivityName": "Kitchen"})",
       R"({"ShiftId": "S-7", "StartTime": "2026-12-20T08:00:00", "ActivityName": "Bar"})", true},
      {"another ShiftId", with_id,
       R"({"ShiftId": 43, "StartTime": "2026-12-16T08:00:00", "EndTime": "2026-12-16T16:00:00",
           "ActivityName": "Kitchen"})",
       false},
      {"no ShiftId, worked: other end and hours", kitchen,
       R"({"StartTime": "2026-12-16T08:00:00+02:00", "EndTime": "2026-12-16T17:15:00+02:00",
           "Hours": 9.25, "ActivityName": "Kitchen"})",
       true, Instant{sys_days{2026y / December / 17}}},
      {"no ShiftId, the same instant in the millisecond form", kitchen,
       R"({"StartTime": "/Date(1797400800000+0100)/", "ActivityName": "Kitchen"})", true},
      {"no ShiftId, another text", kitchen,
       R"({"StartTime": "2026-12-16T08:00:00+02:00", "EndTime": "2026-12-16T16:00:00+02:00",
           "ActivityName": "Bar"})",
       false},
      {"no ShiftId, moved", kitchen,
       R"({"StartTime": "2026-12-16T09:00:00+02:00", "EndTime": "2026-12-16T16:00:00+02:00",
           "ActivityName": "Kitchen"})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first version is read at kNow in every case; only the second may have a moment of its
    // own.
    const std::vector<Event> before = events_of("[" + c.before + "]");
    const std::vector<Event> after = events_of("[" + c.after + "]", kAccount, c.now_after);
    // Both lists are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(before[0], after[0]);  // a change the calendar shows
    // Comparing the two truths lets one line check both the cases that keep the UID and those that
    // must change it.
    EXPECT_EQ(before[0].uid == after[0].uid, c.same) << before[0].uid << " " << after[0].uid;
  }
}

// The same records read in three zones, each form of a moment: every UID alike, and none
// hangs on where in the list its record came.
TEST(CalendarUids, EveryZoneAndEveryPlaceInTheListGivesTheSameUids) {
  // Some of these fall on different local days by zone: 1797465600000 is midnight UTC on 17
  // December, still the evening of the 16th in New York but 14:00 on the 17th in Kiritimati. A UID
  // built from the local day would differ between them.
  const std::string records = R"([
      {"StartTime": "2026-12-16T08:00:00", "ActivityName": "Plain"},
      {"StartTime": "2026-12-16T08:00:00+02:00", "ActivityName": "Offset"},
      {"StartTime": "/Date(1797498930000)/", "ActivityName": "Milliseconds"},
      {"Date": "/Date(1797465600000)/", "Hours": 8, "ActivityName": "Date alone"},
      {"Date": "2026-12-19", "IsAbsent": true}])";
  std::vector<std::vector<std::string>> written;
  for (const char* zone : {"Europe/Helsinki", "America/New_York", "Pacific/Kiritimati"}) {
    ScopedTimeZone tz(zone);
    written.push_back(uids_of(records));
    EXPECT_EQ(distinct(written.back()).size(), 5u) << zone;
    // Events follow the order of the list, so the UIDs of the reversed list are turned round again
    // before they are compared place by place.
    std::vector<std::string> backwards = uids_of(reversed(records));
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, written.back()) << zone;
    // Puts one more record in front. The literal brings its own opening bracket, so substr(1)
    // drops the one that records starts with.
    std::vector<std::string> after_another =
        uids_of(R"([{"Date": "2026-12-01", "Hours": 1},)" + records.substr(1));
    // The added record comes first in the file, so its UID is the first. Without it the rest must
    // match the list read alone.
    after_another.erase(after_another.begin());
    EXPECT_EQ(after_another, written.back()) << zone;
  }
  // Comparing two zones with the first is enough to show all three alike.
  EXPECT_EQ(written[1], written[0]);
  EXPECT_EQ(written[2], written[0]);
}

// One record has a ShiftId and the other has none, so both ways of naming a record are shown to
// depend on the account.
TEST(CalendarUids, EveryAccountHasItsOwnUidsAndNoneShowsItsAddress) {
  const std::string records = R"([
      {"ShiftId": 42, "StartTime": "2026-12-16T08:00:00", "ActivityName": "Kitchen"},
      {"StartTime": "2026-12-17T08:00:00", "ActivityName": "Kitchen"}])";
  std::set<std::string> all;
  for (const char* account :
       {"employee 4711", "employee 4712", "e-mail ann@example.test", "e-mail bob@example.test"}) {
    const std::string calendar = calendar_of(records, account);
    // Searches the whole file, not just the UIDs, for a part that both e-mail accounts contain.
    EXPECT_EQ(calendar.find("example"), std::string::npos) << account;
    for (const std::string& uid : uids_of(records, account)) {
      EXPECT_THAT(uid, MatchesRegex("[0-9a-f]{32}-[0-9a-f]{16}@korvani"));
      all.insert(uid);
    }
  }
  // Four accounts times two records. A UID shared between accounts, or between the two records,
  // would leave fewer.
  EXPECT_EQ(all.size(), 8u);
  // BLAKE2b of the ShiftId and of the account, each named and measured: the same on every run
  // and machine.
  EXPECT_EQ(uids_of(records).at(0), "cb1f7e81d75b7ea74ecdd622a215d72a-16a5e13747808f1a@korvani");
}

// Rows that share what names them are told apart by their times, then by all they show, then
// numbered, never by their place in the list; the others keep their UIDs.
TEST(CalendarUids, RowsThatShareANameGetDistinctUidsFromWhatTheyShow) {
  const std::string kitchen = R"({"StartTime": "2026-12-16T08:00:00+02:00",
      "EndTime": "2026-12-16T16:00:00+02:00", "ActivityName": "Kitchen"})";
  const std::string bar = R"({"StartTime": "2026-12-16T08:00:00+02:00",
      "EndTime": "2026-12-16T12:00:00+02:00", "ActivityName": "Bar"})";
  const std::string cafe = R"({"StartTime": "2026-12-16T08:00:00+02:00",
      "EndTime": "2026-12-16T12:00:00+02:00", "ActivityName": "Cafe"})";
  // All three records share a start but not a text, so their names do not clash. Kitchen must keep
  // its UID whether its neighbour is Bar, Cafe or nobody.
  EXPECT_EQ(uid_of("[" + kitchen + "," + bar + "]", "Kitchen"),
            uid_of("[" + kitchen + "," + cafe + "]", "Kitchen"));
  EXPECT_EQ(uid_of("[" + kitchen + "," + bar + "]", "Kitchen"),
            uid_of("[" + kitchen + "]", "Kitchen"));

  struct Case {
    const char* name;
    std::string records;
  };
  // The cases go down the steps in turn: other times, then other hours, then nothing shown that
  // differs. In the last, the three rows with a Note can only be numbered, and since their events
  // are otherwise equal it does not matter which row gets which number.
  const std::vector<Case> cases = {
      {"one start and text, two ends",
       R"([{"StartTime": "2026-12-16T08:00:00", "EndTime": "2026-12-16T16:00:00",
            "ActivityName": "Kitchen"},
           {"StartTime": "2026-12-16T08:00:00", "EndTime": "2026-12-16T12:00:00",
            "ActivityName": "Kitchen"}])"},
      {"one ShiftId, two shifts",
       R"([{"ShiftId": 7, "StartTime": "2026-12-16T08:00:00", "ActivityName": "Kitchen"},
           {"ShiftId": 7, "StartTime": "2026-12-17T08:00:00", "ActivityName": "Kitchen"}])"},
      {"one start, end and text, other hours",
       R"([{"StartTime": "2026-12-16T08:00:00", "Hours": 4, "ActivityName": "Kitchen"},
           {"StartTime": "2026-12-16T08:00:00", "Hours": 6, "ActivityName": "Kitchen"}])"},
      {"alike but for a member the calendar does not show",
       R"([{"StartTime": "2026-12-16T08:00:00", "ActivityName": "Kitchen", "Note": "a"},
           {"StartTime": "2026-12-16T08:00:00", "ActivityName": "Kitchen", "Note": "b"},
           {"StartTime": "2026-12-16T08:00:00", "ActivityName": "Kitchen", "Note": "c"},
           {"StartTime": "2026-12-17T08:00:00", "ActivityName": "Kitchen"}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> uids = uids_of(c.records);
    EXPECT_EQ(distinct(uids).size(), uids.size());
    // A list with one row or none would pass the check above without showing anything, so rows
    // that were merged or dropped are caught here.
    EXPECT_GE(uids.size(), 2u);
    // The same events, each under the same UID, whatever the order of the list.
    EXPECT_EQ(by_uid(events_of(reversed(c.records))), by_uid(events_of(c.records)));
  }
}

}  // namespace
}  // namespace korvani
