// The rows --status keeps and the days absent the statistics count, by kind, as one table.

#include "report/shift_totals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/shift_filter.h"
#include "report/shift_formats.h"
#include "support/messages.h"
#include "support/span_text.h"

namespace korvani {
namespace {

using namespace std::chrono;
using enum ShiftStatus;

// Covers each day that on() can build, 1 to 31.
const Period kPeriod = custom_period(2026y / 12 / 1, 2026y / 12 / 31);

// A record on a day of December 2026, with its text (null for none).
ShiftReading on(unsigned day, ShiftStatus status, Json text = nullptr) {
  // Only a worked row gets hours. The tests here compare days and statuses, so the 8 is never
  // checked.
  return {.date = 2026y / 12 / day,
          .hours = status == worked ? 8.0 : 0.0,
          .status = status,
          .text = std::move(text),
          .id = std::nullopt};
}

// "14 worked" for each row, in their order.
std::vector<std::string> days_and_statuses(const std::vector<ShiftReading>& rows) {
  std::vector<std::string> out;
  for (const ShiftReading& row : rows) {
    // The day goes through unsigned to be printed, without a leading zero: "1 worked", not "01
    // worked".
    out.push_back(std::to_string(static_cast<unsigned>(row.date.day())) + " " +
                  std::string(status_name(row.status)));
  }
  return out;
}

// The table's line of days absent, for the rows the period holds.
std::string days_absent_line(const std::vector<ShiftReading>& rows) {
  // Goes through the rendered table, so the count by kind and its wording are checked together.
  const auto lines = test::plain(
      shifts_table(rows, shift_totals(rows), kPeriod, {}, {.max_width = 0, .unicode = false}));
  for (const std::string& line : lines) {
    // The message with an empty value is just the label, so what follows it on the line is the
    // value.
    const std::string prefix = test::message::days_absent("");
    if (line.starts_with(prefix)) return line.substr(prefix.size());
  }
  // Differs from "0", which the table shows when there are no absences; this result means the line
  // itself is gone.
  return "(none)";
}

TEST(ShiftTotals, TheStatusesKeepTheirRowsAndTheDaysAbsentCountDatesByKind) {
  // listed is what the filter keeps of rows; days_absent is counted from all of rows, whatever the
  // filter.
  struct Case {
    const char* name;
    std::vector<ShiftReading> rows;
    StatusFilter statuses;
    std::vector<std::string> listed;
    const char* days_absent;
  };
  // The first number counts dates, the ones in brackets count dates for each kind. Vacation on the
  // 1st and twice on the 2nd is 2 (Vacation 2); two kinds on the 4th are 1 day in all but 1 for
  // each, so the kinds can add up to more than the total. Ties go by character code, which puts
  // "17" before "sick leave".
  const Case cases[] = {
      {"no absence, no filter",
       {on(1, worked), on(2, planned), on(3, not_worked)},
       {},
       {"1 worked", "2 planned", "3 not worked"},
       "0"},
      {"one kind on two days, and twice on one of them",
       {on(1, absent, "Vacation"), on(2, absent, "Vacation"), on(2, absent, "Vacation")},
       {},
       {"1 absent", "2 absent", "2 absent"},
       "2 (Vacation 2)"},
      {"two kinds on one day: one day in all, one for each, ties by name",
       {on(4, absent, "Vacation"), on(4, absent, "Sick leave")},
       {},
       {"4 absent", "4 absent"},
       "1 (Sick leave 1, Vacation 1)"},
      {"most days first, then by name; no text is Absent, a blank one too",
       {on(1, absent, "Vacation"), on(2, absent), on(3, absent, "Vacation"), on(5, absent, " \n "),
        on(6, absent, "Sick leave"), on(7, absent, "Vacation")},
       {},
       {"1 absent", "2 absent", "3 absent", "5 absent", "6 absent", "7 absent"},
       "6 (Vacation 3, Absent 2, Sick leave 1)"},
      {"line breaks and blanks at the ends make no other kind; case does",
       {on(1, absent, "Sick\nleave"), on(2, absent, " Sick leave "), on(3, absent, "sick leave"),
        on(4, absent, 17)},
       {},
       {"1 absent", "2 absent", "3 absent", "4 absent"},
       "4 (Sick leave 2, 17 1, sick leave 1)"},
      {"absent alone",
       {on(1, worked), on(2, absent, "Vacation"), on(3, planned), on(4, not_worked)},
       {absent},
       {"2 absent"},
       "1 (Vacation 1)"},
      {"the shifts the report counts, and the days absent still counted",
       {on(1, worked), on(2, absent, "Vacation"), on(3, planned), on(4, worked)},
       {worked},
       {"1 worked", "4 worked"},
       "1 (Vacation 1)"},
      {"two statuses, in the list's order",
       {on(1, planned), on(2, not_worked), on(3, worked), on(4, not_worked)},
       {not_worked, planned},
       {"1 planned", "2 not worked", "4 not worked"},
       "0"},
      {"every status, one given twice, is no filter",
       {on(1, planned), on(2, not_worked), on(3, worked), on(4, absent)},
       {worked, planned, absent, not_worked, worked},
       {"1 planned", "2 not worked", "3 worked", "4 absent"},
       "1 (Absent 1)"},
      {"nothing of the status asked", {on(1, worked), on(2, worked)}, {absent}, {}, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows keep their own order; the order in which the filter names its statuses changes
    // nothing.
    EXPECT_EQ(days_and_statuses(filtered_shifts(c.rows, c.statuses)), c.listed);
    // Takes c.rows and not the filtered ones: with only worked kept, the absence on the 2nd still
    // gives 1 (Vacation 1).
    EXPECT_EQ(days_absent_line(c.rows), c.days_absent);
  }
}

TEST(ShiftTotals, AFilterSaysWhatItKeepsByName) {
  EXPECT_FALSE(StatusFilter{}.narrowed());
  // An empty filter keeps everything, so it names all four statuses.
  EXPECT_EQ(kept_names({}), "worked, planned, absent or not worked");
  // The outer parentheses are needed: the macro would split its argument at the comma inside the
  // braces.
  EXPECT_TRUE((StatusFilter{planned, absent}).narrowed());
  // Names come in the fixed order worked, planned, absent, not worked, not in the order given.
  EXPECT_EQ(kept_names({absent, planned}), "planned or absent");
  EXPECT_EQ(kept_names({not_worked}), "not worked");
  // Naming all four statuses leaves nothing out, so it counts as no filter, like the empty one.
  EXPECT_FALSE((StatusFilter{worked, planned, absent, not_worked}).narrowed());
}

}  // namespace
}  // namespace korvani
