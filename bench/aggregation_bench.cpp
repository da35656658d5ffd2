// Parsing service JSON and building the work days at scale: generated shift arrays of 1
// thousand to 1 million records. Reports MB/s, records/s and the heap's peak beyond the
// JSON text, as a multiple of the text's size. Beside them, the shapes a hostile service could
// send: records solved to share one hash, and 8 MiB of objects as wide as allowed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "client/service_date.h"
#include "counting_allocator.h"
#include "report/expected_hours.h"
#include "report/report_formats.h"
#include "report/work_days.h"
#include "shift_array.h"
#include "support/colliding_records.h"
#include "util/json.h"

namespace korvani::bench {
namespace {

const ShiftArray& array_of(std::size_t count) { return cached_shift_array(count); }

// Long after every record: all that the rules count is work done.
const Instant kNow{std::chrono::sys_days{std::chrono::year{2100} / 1 / 1}};

// What the client does with one answer: parse it and keep its records.
std::vector<Json> records_of(const std::string& text) {
  std::optional<Json> json = parse_json(text).value;
  if (!json || !json->is_array()) throw std::runtime_error("generated JSON does not parse");
  std::vector<Json> records;
  records.reserve(json->size());
  for (Json& record : *json) records.push_back(std::move(record));
  return records;
}

std::size_t end_to_end(const ShiftArray& array) {
  const std::vector<Json> records = records_of(array.text);
  return build_work_days(read_shifts(records, array.first, array.last, kNow)).size();
}

void report(benchmark::State& state, const ShiftArray& array, std::size_t peak) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * array.text.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * array.records));
  state.counters["json_MB"] = static_cast<double>(array.text.size()) / 1e6;
  state.counters["peak_x_json"] =
      static_cast<double>(peak) / static_cast<double>(array.text.size());
}

// The heap's peak during one untimed call of `work`, beyond what was in use before.
template <typename Work>
std::size_t peak_of(Work work) {
  const std::size_t before = heap_in_use();
  reset_heap_peak();
  work();
  return heap_peak() - before;
}

void BM_ParseAndBuildWorkDays(benchmark::State& state) {
  const ShiftArray& array = array_of(static_cast<std::size_t>(state.range(0)));
  const std::size_t peak = peak_of([&] { benchmark::DoNotOptimize(end_to_end(array)); });
  for (auto _ : state) benchmark::DoNotOptimize(end_to_end(array));
  report(state, array, peak);
}

void BM_Parse(benchmark::State& state) {
  const ShiftArray& array = array_of(static_cast<std::size_t>(state.range(0)));
  const std::size_t peak = peak_of([&] { benchmark::DoNotOptimize(records_of(array.text)); });
  for (auto _ : state) benchmark::DoNotOptimize(records_of(array.text));
  report(state, array, peak);
}

void BM_BuildWorkDays(benchmark::State& state) {
  const ShiftArray& array = array_of(static_cast<std::size_t>(state.range(0)));
  const std::vector<Json> records = records_of(array.text);
  auto build = [&] {
    return build_work_days(read_shifts(records, array.first, array.last, kNow)).size();
  };
  const std::size_t peak = peak_of([&] { benchmark::DoNotOptimize(build()); });
  for (auto _ : state) benchmark::DoNotOptimize(build());
  report(state, array, peak);
}

// Every date member of the records, read on its own.
void BM_ParseDates(benchmark::State& state) {
  const ShiftArray& array = array_of(static_cast<std::size_t>(state.range(0)));
  std::vector<Json> dates;
  for (const Json& record : records_of(array.text)) {
    for (const char* key : {"Date", "StartTime", "EndTime", "CheckInTime"}) {
      if (record.contains(key)) dates.push_back(record[key]);
    }
  }
  for (auto _ : state) {
    for (const Json& date : dates) benchmark::DoNotOptimize(parse_korvani_date(date));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * dates.size()));
}

// Three families of records that differ only in their values: ordinary ones ({"A": i, "B": i}),
// one whose members cancel out ({"A": i, "B": -i}), and one solved to share a single hash
// under the unkeyed order-blind hash the duplicate check once used.
enum class Family { ordinary, cancelling, solved };

std::vector<Json> value_family(std::size_t count, Family family) {
  if (family == Family::solved) return test::colliding_records(count);
  std::vector<Json> records;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto n = static_cast<std::int64_t>(i);
    records.push_back(Json{{"Date", "2026-01-05T08:00:00"},
                           {"ActualShiftHours", 1},
                           {"A", n},
                           {"B", family == Family::cancelling ? -n : n}});
  }
  return records;
}

void BM_BuildWorkDaysValueFamily(benchmark::State& state) {
  const auto family = static_cast<Family>(state.range(1));
  const std::vector<Json> records = value_family(static_cast<std::size_t>(state.range(0)), family);
  const auto day = std::chrono::year{2026} / 1 / 5;
  for (auto _ : state)
    benchmark::DoNotOptimize(build_work_days(read_shifts(records, day, day, kNow)).size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
  state.SetLabel(family == Family::ordinary     ? "A: i, B: i"
                 : family == Family::cancelling ? "A: i, B: -i"
                                                : "solved against the unkeyed hash");
}

// What the unkeyed hash made of the solved family: every record in one bucket.
void BM_UnkeyedDuplicateCheck(benchmark::State& state) {
  const auto family = static_cast<Family>(state.range(1));
  const std::vector<Json> records = value_family(static_cast<std::size_t>(state.range(0)), family);
  struct Hash {
    std::size_t operator()(const Json* r) const { return test::unkeyed_same_value_hash(*r); }
  };
  struct Equal {
    bool operator()(const Json* a, const Json* b) const { return same_value(*a, *b); }
  };
  for (auto _ : state) {
    std::unordered_set<const Json*, Hash, Equal> seen;
    for (const Json& record : records) seen.insert(&record);
    benchmark::DoNotOptimize(seen.size());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
  state.SetLabel(family == Family::solved ? "solved" : "ordinary");
}

// 8 MiB of JSON in three shapes, read as an answer is (the bounds' scan, then the values) and
// counted: ordinary records; one object of members "m0", "m1", … to the end; records of
// 10,000 members each, the most an object may have, with names of one length and a long
// common prefix, the worst for a search by name.
enum class Shape { ordinary, one_wide_object, widest_records };

constexpr std::size_t kEightMiB = 8u << 20;

std::string ordinary_text() {
  const ShiftArray& sample = array_of(1'000);
  const std::size_t per_record = sample.text.size() / sample.records;
  return shift_array(kEightMiB / per_record).text;
}

std::string wide_text(Shape shape) {
  std::string text = "[";
  char member[40];
  for (int record = 0; text.size() < kEightMiB; ++record) {
    if (record > 0) text += ',';
    text += R"({"Date":"2026-01-05T08:00:00","ActualShiftHours":1)";
    const int members = shape == Shape::widest_records ? 9'998 : 1 << 30;
    for (int i = 0; i < members && text.size() < kEightMiB; ++i) {
      std::snprintf(member, sizeof member, ",\"member-name-%08d\":%d", i, record);
      text += member;
    }
    text += '}';
  }
  return text + "]";
}

void BM_ReadEightMiB(benchmark::State& state) {
  const auto shape = static_cast<Shape>(state.range(0));
  const std::string text = shape == Shape::ordinary ? ordinary_text() : wide_text(shape);
  const auto first = std::chrono::year{1971} / 1 / 1;
  const auto last = std::chrono::year{2100} / 12 / 31;
  std::size_t days = 0;
  std::string refused;
  for (auto _ : state) {
    ParsedJson parsed = parse_json(text);
    if (!parsed.value) {
      refused = parsed.error;
      continue;
    }
    std::vector<Json> records;
    for (Json& record : *parsed.value) records.push_back(std::move(record));
    days = build_work_days(read_shifts(records, first, last, kNow)).size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["json_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["days"] = static_cast<double>(days);
  state.SetLabel(shape == Shape::ordinary          ? "ordinary records"
                 : shape == Shape::one_wide_object ? "one wide object: " + refused
                                                   : "records of 10,000 members");
}

// The same records of 10,000 members through nlohmann's own parser, as the program read them
// before: every member added searches the object's members.
void BM_ReadWidestRecordsSearchingEachName(benchmark::State& state) {
  const std::string text = wide_text(Shape::widest_records);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Json::parse(text, nullptr, false).size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The CSV of the longest period a report may cover (50 years, 18,262 days) by day, week or
// month, with a worked day on every day of it or on none: the weeks and months without work are
// rows too, so the cost follows the groups as well as the days.
void BM_CsvOfFiftyYears(benchmark::State& state) {
  using namespace std::chrono;
  const auto by = static_cast<Grouping>(state.range(0));
  const bool worked = state.range(1) != 0;
  const Period period = custom_period(year(1977) / 1 / 1, year(2026) / 12 / 31);
  WorkDays work;
  if (worked) {
    for (sys_days d{year(1977) / 1 / 1}; d <= sys_days{year(2026) / 12 / 31}; d += days{1}) {
      work.emplace_hint(work.end(), year_month_day{d}, DayEntry{7.5, "Worked"});
    }
  }
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::string csv = csv_report(work, by, period, RowOrder::oldest_first);
    rows = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) - 1;
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetLabel(std::string(grouping_name(by)) + (worked ? ", every day worked" : ", no work"));
}

// The report by week with and without --expect (40 hours, Monday to Friday) over 1 to 50 years,
// every day worked and every tenth day absent: the time a year must stay flat as the years
// grow for the contract to add no more than linear time.
void BM_ExpectByWeek(benchmark::State& state) {
  using namespace std::chrono;
  const int years = static_cast<int>(state.range(0));
  const bool expect = state.range(1) != 0;
  const year_month_day first = year(2026 - years + 1) / 1 / 1;
  const year_month_day last = year(2026) / 12 / 31;
  const Period period = custom_period(first, last);
  WorkDays work;
  AbsenceDays absent;
  for (sys_days d{first}; d <= sys_days{last}; d += days{1}) {
    work.emplace_hint(work.end(), year_month_day{d}, DayEntry{7.5, "Worked"});
    if ((d - sys_days{first}).count() % 10 == 0) absent.emplace_hint(absent.end(), d);
  }
  const Contract contract{.hours = {40, ContractUnit::week}};
  std::size_t size = 0;
  for (auto _ : state) {
    std::optional<ExpectedHours> expected;
    if (expect) expected.emplace(contract, first, last, absent, last);
    const std::string csv = csv_report(work, Grouping::week, period, RowOrder::oldest_first,
                                       expected ? &*expected : nullptr);
    size = csv.size();
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["csv_bytes"] = static_cast<double>(size);
  state.counters["s_per_year"] = benchmark::Counter(
      years, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(expect ? "--expect 40" : "no --expect");
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ParseAndBuildWorkDays)->Apply(sizes);
BENCHMARK(BM_Parse)->Apply(sizes);
BENCHMARK(BM_BuildWorkDays)->Apply(sizes);
BENCHMARK(BM_ParseDates)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildWorkDaysValueFamily)
    ->Args({60'000, static_cast<int>(Family::ordinary)})
    ->Args({60'000, static_cast<int>(Family::cancelling)})
    ->Args({60'000, static_cast<int>(Family::solved)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnkeyedDuplicateCheck)
    ->Args({5'000, static_cast<int>(Family::ordinary)})
    ->Args({5'000, static_cast<int>(Family::solved)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEightMiB)
    ->Arg(static_cast<int>(Shape::ordinary))
    ->Arg(static_cast<int>(Shape::one_wide_object))
    ->Arg(static_cast<int>(Shape::widest_records))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvOfFiftyYears)
    ->ArgsProduct({{static_cast<int>(Grouping::day), static_cast<int>(Grouping::week),
                    static_cast<int>(Grouping::month)},
                   {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpectByWeek)
    ->ArgsProduct({{1, 5, 10, 25, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWidestRecordsSearchingEachName)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvani::bench

BENCHMARK_MAIN();
