// What other JSON parsers Debian offers would give on the same arrays: nlohmann's lexer alone
// (a SAX pass that keeps nothing), simdjson's DOM walked over the members the report reads,
// and simdjson's DOM turned into the program's Json records.

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string_view>
#include <vector>

#include "shift_array.h"
#include "util/json.h"

namespace korvani::bench {
namespace {

// Keeps nothing: the cost of reading the text alone.
struct NullSax : nlohmann::json_sax<Json> {
  // True tells the parser to go on; a handler that returned false would end the pass early.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

// Both totals cover all iterations; the library divides them by the measured time to give rates.
void rates(benchmark::State& state, const ShiftArray& array) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * array.text.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * array.records));
}

void BM_NlohmannSaxOnly(benchmark::State& state) {
  const ShiftArray& array = cached_shift_array(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    NullSax sax;
    benchmark::DoNotOptimize(Json::sax_parse(array.text, &sax));
  }
  rates(state, array);
}

// The members the report reads, as simdjson gives them.
std::size_t read_members(simdjson::dom::object record) {
  std::size_t found = 0;
  for (const char* key :
       {"Date", "StartTime", "EndTime", "CheckInTime", "ActualShiftHours", "CheckInOutShiftHours",
        "Hours", "ActualShift", "IsAbsent", "ActualShiftText", "ActivityName", "DepartmentName"}) {
    // A missing member comes back as an error code, not an exception, so records may lack some of
    // the names. A member whose value is null still counts as found.
    if (!record[key].error()) ++found;
  }
  return found;
}

void BM_SimdjsonWalk(benchmark::State& state) {
  const ShiftArray& array = cached_shift_array(static_cast<std::size_t>(state.range(0)));
  // simdjson reads past the end of its input and needs padding there. The padded copy is made
  // once, outside the timed loop.
  const simdjson::padded_string text(array.text);
  // One parser serves all iterations, so its buffers are reused after the first. The elements
  // point into it and hold only until the next parse.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    std::size_t found = 0;
    // The conversion to an object throws when an item of the array is something else.
    for (simdjson::dom::object record : parser.parse(text).get_array())
      found += read_members(record);
    benchmark::DoNotOptimize(found);
  }
  rates(state, array);
}

// Copies the value depth first, calling itself for each item and member. The result owns its
// strings and no longer depends on the parser's buffers.
Json to_json(simdjson::dom::element value) {
  using Type = simdjson::dom::element_type;
  switch (value.type()) {
    case Type::ARRAY: {
      Json array = Json::array();
      for (auto item : value.get_array()) array.push_back(to_json(item));
      return array;
    }
    case Type::OBJECT: {
      Json object = Json::object();
      // Assigning by name keeps the last of repeated members: {"A":1,"A":2} becomes {"A":2}.
      for (auto [key, item] : value.get_object()) object[std::string(key)] = to_json(item);
      return object;
    }
    case Type::INT64:
      return value.get_int64().value();
    // simdjson reports this type only for integers too large for a signed 64-bit value, from
    // 9223372036854775808 up, so smaller ones take the case above.
    case Type::UINT64:
      return value.get_uint64().value();
    case Type::DOUBLE:
      return value.get_double().value();
    case Type::STRING:
      return std::string(value.get_string().value());
    case Type::BOOL:
      return value.get_bool().value();
    case Type::NULL_VALUE:
      return nullptr;
  }
  // Reached only by a type outside the cases above.
  return nullptr;
}

void BM_SimdjsonToJsonRecords(benchmark::State& state) {
  const ShiftArray& array = cached_shift_array(static_cast<std::size_t>(state.range(0)));
  const simdjson::padded_string text(array.text);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    std::vector<Json> records;
    // The records are converted while the parser still holds this document. The vector grows
    // without a reserve, so its reallocations are part of the measured time.
    for (auto record : parser.parse(text).get_array()) records.push_back(to_json(record));
    benchmark::DoNotOptimize(records.data());
  }
  rates(state, array);
}

// All three benchmarks run on the same two record counts, so their rates can be set side by side.
void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_NlohmannSaxOnly)->Apply(sizes);
BENCHMARK(BM_SimdjsonWalk)->Apply(sizes);
BENCHMARK(BM_SimdjsonToJsonRecords)->Apply(sizes);

}  // namespace
}  // namespace korvani::bench
