// The values of --expect and --workdays as typed, read or refused.

#include "report/contract.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/messages.h"
#include "util/text.h"

namespace korvani {
namespace {

using ::testing::HasSubstr;
using namespace test;

TEST(Contract, ExpectReadsHoursAWeekOrADay) {
  struct Case {
    std::string text;
    std::optional<ContractHours> read;  // none: refused
  };
  // A number alone means a week. The limits are inclusive, 7 * 24 = 168 hours a week and 24 a day,
  // so 168.01 and 25/day are refused. Spaces may stand around the number and the unit but not
  // within the number, and a decimal point needs digits on both sides.
  const Case cases[] = {
      {"40", ContractHours{40, ContractUnit::week}},
      {"37.5/week", ContractHours{37.5, ContractUnit::week}},
      {"8/day", ContractHours{8, ContractUnit::day}},
      {"7.75/Day", ContractHours{7.75, ContractUnit::day}},
      {" 38.5 / WEEK ", ContractHours{38.5, ContractUnit::week}},
      {"0", ContractHours{0, ContractUnit::week}},
      {"168", ContractHours{168, ContractUnit::week}},
      {"24/day", ContractHours{24, ContractUnit::day}},
      {"168.01", std::nullopt},
      {"25/day", std::nullopt},
      {"", std::nullopt},
      {"40h", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {"1e2", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"37,5", std::nullopt},
      {".5", std::nullopt},
      {"5.", std::nullopt},
      {"4 0", std::nullopt},
      {"40/month", std::nullopt},
      {"40/", std::nullopt},
      {"/week", std::nullopt},
      {"8/day/week", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = parse_expect(c.text);
    // Once both sides agree, the lines below may read the error of a refusal or the values of
    // both.
    ASSERT_EQ(read.has_value(), c.read.has_value()) << (read ? "" : read.error());
    if (!read) {
      // The message quotes what was typed without its outer spaces.
      EXPECT_THAT(read.error(), HasSubstr("\"" + std::string(trim(c.text)) + "\""));
      continue;
    }
    EXPECT_EQ(read->hours, c.read->hours);
    EXPECT_EQ(read->per, c.read->per);
  }
}

TEST(Contract, ARefusedExpectShowsTheFormsItTakes) {
  EXPECT_EQ(parse_expect("40h").error(), message::invalid_expect("40h"));
  // Well formed but too large, so the message gives the limit broken instead of the forms
  // accepted.
  EXPECT_EQ(parse_expect("25/day").error(),
            "Invalid hours \"25/day\" for --expect (a day has 24 hours).");
}

TEST(Contract, WorkdaysReadNamesListsAndRanges) {
  struct Case {
    std::string text;
    std::optional<std::string> days;  // Sunday to Monday, as bitset writes them; none: refused
  };
  // Monday is the lowest bit and is written last, so "mon,wed-fri" sets bits 0, 2, 3 and 4 and
  // reads 0011101. A range whose end comes before its start runs on over Sunday, a range from a
  // day to itself is that one day, and days named twice count once. An empty item, between commas
  // or at either end, refuses the whole list.
  const Case cases[] = {
      {"mon-fri", "0011111"},       {"mon,wed-fri", "0011101"}, {"MON,Wed-FRI", "0011101"},
      {"monday,Friday", "0010001"}, {" tue , thu ", "0001010"}, {"sun", "1000000"},
      {"sat-tue", "1100011"},  // over Sunday into Monday
      {"fri-thu", "1111111"},       {"wed-wed", "0000100"},     {"mon,mon-tue", "0000011"},
      {"", std::nullopt},           {"mon,", std::nullopt},     {",mon", std::nullopt},
      {"mon,,tue", std::nullopt},   {"mo", std::nullopt},       {"mond", std::nullopt},
      {"mon-", std::nullopt},       {"-fri", std::nullopt},     {"mon-tue-wed", std::nullopt},
      {"mon;tue", std::nullopt},    {"funday", std::nullopt},   {"1-5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = parse_workdays(c.text);
    ASSERT_EQ(read.has_value(), c.days.has_value()) << (read ? read->to_string() : read.error());
    if (read) {
      EXPECT_EQ(read->to_string(), *c.days);
    }
  }
  // The message names only the part that was not understood, not the whole list.
  EXPECT_EQ(parse_workdays("mon-fry").error(), message::unknown_weekday("fry"));
  EXPECT_EQ(parse_workdays("mon-fri"), kMondayToFriday);
}

}  // namespace
}  // namespace korvani
