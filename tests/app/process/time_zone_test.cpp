/*
 * Checks how the name of the local time zone is found and how a bad TZ value is reported. The
 * first two tests pass TZ, the system paths and the zoneinfo folder as arguments and build those
 * files in scratch folders, so the machine's own settings don't decide the result. The last test
 * sets TZ for the process instead, because the functions it calls take no arguments. Some cases
 * need the system's zone database under /usr/share/zoneinfo.
 */
#include "app/process/time_zone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/messages.h"
#include "support/scoped_time_zone.h"
#include "support/scratch_folder.h"

namespace korvani {
namespace {

namespace fs = std::filesystem;

TEST(ZoneName, FollowsTzThenTheSystemsLinkThenItsFile) {
  const fs::path folder = test::fresh_folder("time-zone");
  const fs::path link = folder / "link";
  fs::create_symlink("/usr/share/zoneinfo/America/Argentina/Buenos_Aires", link);
  const fs::path relative = folder / "relative";
  // The expected name is the part of the target after "zoneinfo/", so a relative target must give
  // Asia/Tokyo just as an absolute one would.
  fs::create_symlink("../usr/share/zoneinfo/Asia/Tokyo", relative);
  const fs::path odd_link = folder / "odd";
  fs::create_symlink("/opt/zones/mine", odd_link);
  const fs::path plain = folder / "plain";
  std::ofstream(plain) << "TZif";
  const fs::path named = folder / "timezone";
  std::ofstream(named) << "Europe/Lisbon \n";
  const fs::path none = folder / "none";

  struct Case {
    std::optional<std::string> tz;
    fs::path localtime;
    fs::path timezone;
    std::string name;
  };
  // A set TZ decides alone: an empty or misspelt one gives UTC, not the Buenos_Aires of the link.
  // With TZ unset the link comes first, and a target outside zoneinfo is kept whole. A plain file
  // has no target, so the text of the timezone file is used without its trailing space and
  // newline, and failing that the plain file's own path. A missing localtime means UTC even though
  // the timezone file exists.
  const Case cases[] = {
      {.tz = "Europe/Berlin", .localtime = link, .timezone = named, .name = "Europe/Berlin"},
      {.tz = ":Pacific/Auckland", .localtime = link, .timezone = named, .name = "Pacific/Auckland"},
      {.tz = "CET-1CEST", .localtime = link, .timezone = named, .name = "CET-1CEST"},
      {.tz = "", .localtime = link, .timezone = named, .name = "UTC"},
      {.tz = ":", .localtime = link, .timezone = named, .name = "UTC"},
      {.tz = "America/New_Yrok", .localtime = link, .timezone = named, .name = "UTC"},
      {.tz = "Berlin", .localtime = link, .timezone = named, .name = "UTC"},
      {.tz = "<+03>-3", .localtime = link, .timezone = named, .name = "<+03>-3"},
      {.tz = "/usr/share/zoneinfo/Asia/Tokyo",
       .localtime = link,
       .timezone = named,
       .name = "/usr/share/zoneinfo/Asia/Tokyo"},
      {.tz = std::nullopt,
       .localtime = link,
       .timezone = named,
       .name = "America/Argentina/Buenos_Aires"},
      {.tz = std::nullopt, .localtime = relative, .timezone = named, .name = "Asia/Tokyo"},
      {.tz = std::nullopt, .localtime = odd_link, .timezone = named, .name = "/opt/zones/mine"},
      {.tz = std::nullopt, .localtime = plain, .timezone = named, .name = "Europe/Lisbon"},
      {.tz = std::nullopt, .localtime = plain, .timezone = none, .name = plain.string()},
      {.tz = std::nullopt, .localtime = none, .timezone = named, .name = "UTC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zone_name(c.tz, c.localtime, c.timezone), c.name)
        << c.tz.value_or("(unset)") << " " << c.localtime;
  }
}

// A file TZ names is a zone only when the C library can read it as one: it begins with "TZif".
TEST(TzIsKnown, AFileIsAZoneOnlyWhenItIsAZoneFile) {
  const fs::path zoneinfo = test::fresh_folder("zoneinfo");
  fs::create_directories(zoneinfo / "Real");
  fs::copy_file("/usr/share/zoneinfo/Europe/Berlin", zoneinfo / "Real" / "Zone");
  std::ofstream(zoneinfo / "notes.tab") << "# code\tcoordinates\tTZ\n";
  // Two bytes cannot hold the four-byte mark, so a short read must count as no zone.
  std::ofstream(zoneinfo / "Short") << "TZ";
  std::ofstream(zoneinfo / "Empty");
  // The name is also a valid rule, so a failed file check must go on to the rule and not end the
  // search.
  std::ofstream(zoneinfo / "EST5") << "not a zone\n";
  const std::string text_file = (zoneinfo / "notes.tab").string();

  struct Case {
    std::string tz;
    bool known;
  };
  const Case cases[] = {
      {"Real/Zone", true},
      {(zoneinfo / "Real" / "Zone").string(), true},
      {":" + (zoneinfo / "Real" / "Zone").string(), true},
      {"notes.tab", false},
      {text_file, false},
      {":" + text_file, false},
      {"Short", false},
      {"Empty", false},
      {"Real", false},  // a folder
      {"Missing/Zone", false},
      {"EST5", true},  // no zone, but a rule: the C library reads it as one
      {"CET-1CEST", true},
      {"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(tz_is_known(c.tz, zoneinfo), c.known) << c.tz;
}

TEST(UnknownTzNote, NamesTheTzThatNamesNoZoneAndTheZoneThenUsed) {
  const fs::path not_a_zone = fs::path(test::fresh_folder("tz-note")) / "passwd";
  std::ofstream(not_a_zone) << "root:x:0:0:root:/root:/bin/sh\n";
  // One value names no file at all, the other an existing file that does not begin with "TZif".
  for (const std::string& tz : {std::string("America/New_Yrok"), not_a_zone.string()}) {
    const test::ScopedTimeZone zone(tz.c_str());
    EXPECT_EQ(unknown_tz_note(), test::message::unknown_tz(tz));
    // The zone JSON names is the one actually used.
    EXPECT_EQ(local_zone_name(), "UTC");
  }
  const test::ScopedTimeZone zone("Europe/Berlin");
  EXPECT_EQ(unknown_tz_note(), std::nullopt);
  EXPECT_EQ(local_zone_name(), "Europe/Berlin");
}

}  // namespace
}  // namespace korvani
