#include "app/session/service_settings.h"

#include <utility>

#include "app/process/environment.h"
#include "app/process/regular_file.h"
#include "client/base_url.h"

namespace korvani {

Result<ServiceSettings> service_settings(const Settings& given) {
  ServiceSettings settings;
  if (const Sourced& url = given[SettingKey::base_url]; url.value) {
    // The file's value was checked as it was read; the variable's is checked here.
    Result<std::string> checked = check_base_url(*url.value);
    if (!checked) return failure("korvani: " + url.where + ": " + checked.error());
    settings.client.base_url = std::move(*checked);
  }
  if (auto ca = filled_env("SSL_CERT_FILE")) {
    // Checked here: libcurl would wait on a FIFO for ever, and a missing file would read as
    // a failed sign-in.
    if (const Result<void> usable = check_regular_file(ca->c_str()); !usable) {
      return failure("korvani: SSL_CERT_FILE: cannot use " + *ca + ": " + usable.error());
    }
    settings.http.ca_file = *ca;
  }
  // Knobs for the benchmarks and tests only: a fresh connection per call, shorter time-outs
  // and waits.
  settings.http.reuse_connections = !filled_env("KORVANI_BENCH_NO_REUSE");
  settings.client.time_scale = timeout_scale();
  return settings;
}

}  // namespace korvani
