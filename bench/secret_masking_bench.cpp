// Hiding the session's secrets in a report's records: ordinary records with an ordinary
// token, and 16 MiB of text that nearly matches a token of up to 512 KiB at every place, the
// service having chosen both. Both must stay linear in the text.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/secret_masking.h"
#include "shift_array.h"
#include "util/json.h"

namespace korvani::bench {
namespace {

constexpr const char* kPassword = "pw+/=Secret-42";

std::vector<Json> records_of(const std::string& text) {
  Json array = *parse_json(text).value;
  std::vector<Json> records;
  for (Json& record : array) records.push_back(std::move(record));
  return records;
}

void hide_all(const std::vector<Json>& records, const std::string& token) {
  for (const Json& record : records) {
    benchmark::DoNotOptimize(hide_secrets(record, token, kPassword));
  }
}

void BM_HideSecretsShiftArray(benchmark::State& state) {
  const ShiftArray& array = cached_shift_array(static_cast<std::size_t>(state.range(0)));
  const std::vector<Json> records = records_of(array.text);
  const std::string token = "tok+/=0123456789abcdefghijklmnopqrstuv";
  for (auto _ : state) hide_all(records, token);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * array.text.size()));
}

// 8 records, each with 1 MiB of "a" in its text and in a member name; the token is "a"
// repeated, then "b": every place in the text matches all but the token's last byte.
void BM_HideSecretsNearMatches(benchmark::State& state) {
  const std::string text(1 << 20, 'a');
  std::vector<Json> records;
  for (int i = 0; i < 8; ++i) {
    records.push_back(Json{{"Date", "2026-01-05"}, {"ActualShiftText", text}, {text, i}});
  }
  const std::string token = std::string(static_cast<std::size_t>(state.range(0)) - 1, 'a') + "b";
  for (auto _ : state) hide_all(records, token);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 8 * 2 * text.size()));
  state.SetLabel("token of " + std::to_string(token.size()) + " bytes");
}

BENCHMARK(BM_HideSecretsShiftArray)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideSecretsNearMatches)
    ->Arg(41)
    ->Arg((32 << 10) + 1)
    ->Arg((512 << 10) + 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvani::bench
