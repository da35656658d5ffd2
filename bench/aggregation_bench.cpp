// Parsing service JSON and building the work days at scale: generated shift arrays of 1
// thousand to 1 million records. Reports MB/s, records/s and the heap's peak beyond the
// JSON text, as a multiple of the text's size.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "client/json.h"
#include "client/service_date.h"
#include "counting_allocator.h"
#include "report/work_days.h"
#include "shift_array.h"

namespace korvani::bench {
namespace {

const ShiftArray& array_of(std::size_t count) { return cached_shift_array(count); }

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
  return build_work_days(records, array.first, array.last).size();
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
  auto build = [&] { return build_work_days(records, array.first, array.last).size(); };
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

// Records that differ only in their values, in a family whose members cancel out: {"A": i,
// "B": -i}. An order-blind hash that sums raw member hashes gives them all one bucket.
std::vector<Json> value_family(std::size_t count, bool cancelling) {
  std::vector<Json> records;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto n = static_cast<std::int64_t>(i);
    records.push_back(Json{{"Date", "2026-01-05T08:00:00"},
                           {"ActualShiftHours", 1},
                           {"A", n},
                           {"B", cancelling ? -n : n}});
  }
  return records;
}

void BM_BuildWorkDaysValueFamily(benchmark::State& state) {
  const std::vector<Json> records =
      value_family(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  const auto day = std::chrono::year{2026} / 1 / 5;
  for (auto _ : state) benchmark::DoNotOptimize(build_work_days(records, day, day).size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
  state.SetLabel(state.range(1) != 0 ? "A: i, B: -i" : "A: i, B: i");
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ParseAndBuildWorkDays)->Apply(sizes);
BENCHMARK(BM_Parse)->Apply(sizes);
BENCHMARK(BM_BuildWorkDays)->Apply(sizes);
BENCHMARK(BM_ParseDates)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildWorkDaysValueFamily)
    ->Args({60'000, 0})
    ->Args({60'000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvani::bench

BENCHMARK_MAIN();
