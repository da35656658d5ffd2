/*
 * Tests two steps: parse_korvani_date, which turns a JSON value into an optional ServiceDate, and
 * seconds_between, which subtracts two of them. A table of inputs is parsed under two zones and
 * rendered by describe, so one text comparison covers date, time, microseconds and offset. The
 * helper between joins both steps for the tests of elapsed time. The local time zone is shared
 * state: each test creates a ScopedTimeZone before it parses, as "/Date(ms)/" texts take their
 * wall-clock time from that zone, while ISO texts keep the fields they hold.
 */
#include "client/service_date.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/scoped_time_zone.h"

namespace korvani {
namespace {

using namespace std::chrono;

using test::ScopedTimeZone;

// "YYYY-MM-DD HH:MM:SS.ffffff", then the offset when there is one; "none" for no value.
std::string describe(const std::optional<ServiceDate>& date) {
  if (!date) return "none";
  // Splits the wall-clock time at midnight: the floor gives the day, and the remainder, which is
  // never negative, the time of day. For 2024-05-01 23:59:59.123 the remainder is 23:59:59.123,
  // whose fraction prints as 123000 microseconds.
  auto day = floor<days>(date->wall);
  hh_mm_ss<microseconds> time{date->wall - day};
  std::string text =
      fmt::format("{} {:02}:{:02}:{:02}.{:06}", date->text(), time.hours().count(),
                  time.minutes().count(), time.seconds().count(), time.subseconds().count());
  if (date->offset) {
    // The sign comes from the whole offset, not from the hours, because -30 minutes divided by 60
    // is 0 and would lose it. For -330 the absolute value gives 330 / 60 = 5 and 330 % 60 = 30, so
    // "-05:30".
    auto minutes_east = date->offset->count();
    text += fmt::format("{}{:02}:{:02}", minutes_east < 0 ? '-' : '+', std::abs(minutes_east) / 60,
                        std::abs(minutes_east) % 60);
  }
  return text;
}

// One input and its expected rendering under each zone. The two texts differ where the reading
// depends on the local zone: "/Date(0)/" is 00:00 in UTC and 12:00 in Auckland.
struct DateCase {
  Json value;
  std::string in_utc;
  std::string in_auckland;  // NZST, UTC+12, in May
};

// 1714607999123 ms is 2024-05-01 23:59:59.123 UTC.
const std::vector<DateCase> kDateCases = {
    // The millisecond form follows the local zone; its offset part is ignored.
    {.value = "/Date(1714607999123)/",
     .in_utc = "2024-05-01 23:59:59.123000",
     .in_auckland = "2024-05-02 11:59:59.123000"},
    {.value = "/Date(1714607999123+0200)/",
     .in_utc = "2024-05-01 23:59:59.123000",
     .in_auckland = "2024-05-02 11:59:59.123000"},
    {.value = "/Date(1714607999123-0500)/",
     .in_utc = "2024-05-01 23:59:59.123000",
     .in_auckland = "2024-05-02 11:59:59.123000"},
    {.value = "Start: /Date(1714607999123)/ (approved)",
     .in_utc = "2024-05-01 23:59:59.123000",
     .in_auckland = "2024-05-02 11:59:59.123000"},
    {.value = "/Date(0)/ then /Date(1714607999123)/",
     .in_utc = "1970-01-01 00:00:00.000000",
     .in_auckland = "1970-01-01 12:00:00.000000"},
    {.value = "/Date(12ab)/ /Date(1714607999123)/",
     .in_utc = "2024-05-01 23:59:59.123000",
     .in_auckland = "2024-05-02 11:59:59.123000"},
    // Last millisecond of year 9999 in UTC, already year 10000 in Auckland.
    {.value = "/Date(253402300799999)/",
     .in_utc = "9999-12-31 23:59:59.999000",
     .in_auckland = "none"},
    {.value = "/Date(-1000)/", .in_utc = "none", .in_auckland = "none"},
    {.value = "/Date(9223372036854775807)/", .in_utc = "none", .in_auckland = "none"},
    {.value = "/Date(99999999999999999999)/", .in_utc = "none", .in_auckland = "none"},
    {.value = "/Date(1714607999123+)/", .in_utc = "none", .in_auckland = "none"},
    {.value = "/Date()/", .in_utc = "none", .in_auckland = "none"},
    {.value = "/Date(1714607999123)", .in_utc = "none", .in_auckland = "none"},
    // ISO 8601 keeps its wall-clock fields whatever the zone.
    {.value = "2024-05-01T08:30:00",
     .in_utc = "2024-05-01 08:30:00.000000",
     .in_auckland = "2024-05-01 08:30:00.000000"},
    {.value = "2024-05-01T08:30",
     .in_utc = "2024-05-01 08:30:00.000000",
     .in_auckland = "2024-05-01 08:30:00.000000"},
    {.value = "2024-05-01 08:30:15",
     .in_utc = "2024-05-01 08:30:15.000000",
     .in_auckland = "2024-05-01 08:30:15.000000"},
    {.value = "2024-05-01T08:30:15.5",
     .in_utc = "2024-05-01 08:30:15.500000",
     .in_auckland = "2024-05-01 08:30:15.500000"},
    {.value = "2024-05-01T08:30:15.1234567",
     .in_utc = "2024-05-01 08:30:15.123456",
     .in_auckland = "2024-05-01 08:30:15.123456"},
    {.value = "2024-05-01",
     .in_utc = "2024-05-01 00:00:00.000000",
     .in_auckland = "2024-05-01 00:00:00.000000"},
    {.value = "2024-02-29T23:59:59",
     .in_utc = "2024-02-29 23:59:59.000000",
     .in_auckland = "2024-02-29 23:59:59.000000"},
    {.value = "2024-05-01T23:30:00Z",
     .in_utc = "2024-05-01 23:30:00.000000+00:00",
     .in_auckland = "2024-05-01 23:30:00.000000+00:00"},
    {.value = "2024-05-01T08:30:00+02:00",
     .in_utc = "2024-05-01 08:30:00.000000+02:00",
     .in_auckland = "2024-05-01 08:30:00.000000+02:00"},
    {.value = "2024-05-01T08:30:00.25-0530",
     .in_utc = "2024-05-01 08:30:00.250000-05:30",
     .in_auckland = "2024-05-01 08:30:00.250000-05:30"},
    {.value = "2024-05-01T08:30+05",
     .in_utc = "2024-05-01 08:30:00.000000+05:00",
     .in_auckland = "2024-05-01 08:30:00.000000+05:00"},
    // Anything else gives no value.
    {.value = "08:30:00", .in_utc = "none", .in_auckland = "none"},
    {.value = "", .in_utc = "none", .in_auckland = "none"},
    {.value = "next Tuesday", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-02-30T08:00:00", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-5-01", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T24:00:00", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08:60", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08:30:60", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08:30.5", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08:30:00.", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08:30:00+2", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08:30:00+24:00", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08:30:00ZZ", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01T08:30:00 ", .in_utc = "none", .in_auckland = "none"},
    {.value = " 2024-05-01", .in_utc = "none", .in_auckland = "none"},
    {.value = "2024-05-01Z", .in_utc = "none", .in_auckland = "none"},
    {.value = "20240501T083000", .in_utc = "none", .in_auckland = "none"},
    // Only text is read.
    {.value = 1714607999123, .in_utc = "none", .in_auckland = "none"},
    {.value = nullptr, .in_utc = "none", .in_auckland = "none"},
    {.value = Json::array({"2024-05-01"}), .in_utc = "none", .in_auckland = "none"},
    {.value = Json{{"Date", "2024-05-01"}}, .in_utc = "none", .in_auckland = "none"},
};

TEST(ParseKorvaniDate, ReadsBothFormsUnderTheLocalZone) {
  for (const char* zone : {"UTC", "Pacific/Auckland"}) {
    ScopedTimeZone tz(zone);
    for (const auto& c : kDateCases) {
      // The value is dumped as JSON because some inputs are not text but a number, null, an array
      // or an object.
      SCOPED_TRACE(zone + std::string(" ") + c.value.dump());
      // Wrapping zone in std::string makes == compare characters; on two plain pointers it would
      // compare addresses.
      EXPECT_EQ(describe(parse_korvani_date(c.value)),
                std::string(zone) == "UTC" ? c.in_utc : c.in_auckland);
    }
  }
}

// Parses both texts under the zone in force at the call and gives the seconds from start to end,
// negative when the end comes first. If either text gives no value, the test fails with both texts
// in its message, and 0 is returned instead of reading an empty optional.
double between(const char* start, const char* end) {
  auto a = parse_korvani_date(Json(start));
  auto b = parse_korvani_date(Json(end));
  // A fatal ASSERT_TRUE returns without a value, so it would not compile in a function that
  // returns double.
  EXPECT_TRUE(a && b) << start << " / " << end;
  return a && b ? seconds_between(*a, *b) : 0;
}

TEST(SecondsBetween, PlainValuesAndValuesWithOffsets) {
  ScopedTimeZone tz("Pacific/Auckland");
  // 7.5 hours times 3600 is 27000. The next two checks show that fractions of a second count and
  // that an end ten hours before the start gives -36000.
  EXPECT_DOUBLE_EQ(between("2024-05-01T08:00:00", "2024-05-01T15:30:00"), 27000);
  EXPECT_DOUBLE_EQ(between("2024-05-01T08:00:00.250", "2024-05-01T08:00:01"), 0.75);
  EXPECT_DOUBLE_EQ(between("2024-05-01T18:00:00", "2024-05-01T08:00:00"), -36000);
  // Both with offsets: compared as instants, 08:00Z to 08:30Z.
  EXPECT_DOUBLE_EQ(between("2024-05-01T10:00:00+02:00", "2024-05-01T08:30:00Z"), 1800);
}

TEST(SecondsBetween, ReadsThePlainOneAsLocalTimeWhenOnlyOneHasAnOffset) {
  const char* plain = "2024-05-01T10:00:00";
  const char* utc = "2024-05-01T10:00:00Z";
  {
    // The inner block ends this zone's lifetime before the Auckland one begins, so the two never
    // overlap.
    ScopedTimeZone tz("UTC");
    EXPECT_DOUBLE_EQ(between(plain, utc), 0);
  }
  ScopedTimeZone tz("Pacific/Auckland");  // 10:00 there is 22:00 UTC the day before
  EXPECT_DOUBLE_EQ(between(plain, utc), 12 * 3600);
  // Swapping the arguments only flips the sign, whichever of the two carries the offset.
  EXPECT_DOUBLE_EQ(between(utc, plain), -12 * 3600);
  // The millisecond form is a moment: 2024-05-01 23:59:59.123 UTC.
  EXPECT_DOUBLE_EQ(between("/Date(1714607999123)/", "2024-05-02T00:00:00Z"), 0.877);
  // Noon on 2 May in Auckland is midnight UTC, again 0.877 s after 23:59:59.123 UTC.
  EXPECT_DOUBLE_EQ(between("/Date(1714607999123)/", "2024-05-02T12:00:00"), 0.877);
}

// A pair of texts whose distance must not depend on the local zone. Subtracting wall-clock times
// would break this for moments: in Berlin the first pair of the table reads 01:00 and 04:00, three
// hours apart on the clock, though only 7200 s pass. In October 00:00Z and 02:00Z read 02:00 and
// 03:00 there, just one hour apart.
struct ElapsedCase {
  const char* start;
  const char* end;
  double seconds;  // the same in every zone
};

// Moments subtract as moments, plain times as wall-clock times, in every zone; the shifts
// lie across the changes to and from summer time in Berlin (29 March, 25 October 2026) and
// New York (8 March, 1 November 2026).
const std::vector<ElapsedCase> kElapsedCases = {
    {"/Date(1774742400000)/", "/Date(1774749600000)/", 7200},   // 00:00Z to 02:00Z
    {"/Date(1792886400000)/", "/Date(1792893600000)/", 7200},   // 00:00Z to 02:00Z
    {"/Date(1772949600000)/", "/Date(1772960400000)/", 10800},  // 06:00Z to 09:00Z
    {"/Date(1793509200000)/", "/Date(1793520000000)/", 10800},  // 05:00Z to 08:00Z
    {"/Date(1774749600000+0100)/", "/Date(1774742400000)/", -7200},
    {"/Date(1774742400000)/", "2026-03-29T04:00:00+02:00", 7200},
    {"2026-10-25T02:30:00+02:00", "/Date(1792893600000)/", 5400},
    {"2026-03-29T01:00:00+01:00", "2026-03-29T04:00:00+02:00", 7200},
    {"2026-03-29T01:00:00", "2026-03-29T04:00:00", 10800},
    {"2026-10-25T01:00:00", "2026-10-25T04:00:00", 10800},
    {"2026-11-01T01:30:00", "2026-11-01T01:15:00", -900},
};

// Berlin and New York cross their clock changes within these shifts, while UTC and Kolkata have
// none, and Kolkata adds an offset that is not a whole number of hours.
TEST(SecondsBetween, IsTheSameInEveryZone) {
  for (const char* zone :
       {"UTC", "Europe/Berlin", "America/New_York", "Pacific/Auckland", "Asia/Kolkata"}) {
    // Has to exist before between runs, since parsing a millisecond text already uses the local
    // zone.
    ScopedTimeZone tz(zone);
    for (const auto& c : kElapsedCases) {
      SCOPED_TRACE(fmt::format("{}: {} to {}", zone, c.start, c.end));
      EXPECT_DOUBLE_EQ(between(c.start, c.end), c.seconds);
    }
  }
}

}  // namespace
}  // namespace korvani
