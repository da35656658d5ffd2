/*
 * Builds the scripted answers and client settings for tests against the HTTPS fake service. The
 * chunk handlers are layers: the front desk day is a one_record_per_chunk, which is a
 * by_chunk_date, which picks its answer by the date in the request's path.
 */
#include "support/service_fixtures.h"

#include <string_view>
#include <utility>

namespace korvani::test {

void answer_sign_in(FakeService& service, Answer answer) {
  service.script("POST", "/login/application", std::move(answer));
}

Answer no_records() { return Answer{.body = "[]"}; }

FakeService::Handler always(Answer answer) {
  return [answer = std::move(answer)](const RecordedRequest&) { return answer; };
}

std::optional<std::string> chunk_date(const RecordedRequest& request) {
  // The explicit string_view selects the overload that parses a path.
  return chunk_date(std::string_view(request.path));
}

FakeService::Handler by_chunk_date(std::function<Answer(const std::string& date)> chunk,
                                   Answer others) {
  // The handler owns what it captures, as it is called after this function has returned.
  return [chunk = std::move(chunk), others = std::move(others)](const RecordedRequest& request) {
    const auto date = chunk_date(request);
    return date ? chunk(*date) : others;
  };
}

FakeService::Handler one_record_per_chunk(const std::string& members, const std::string& time) {
  return by_chunk_date([members, time](const std::string& date) {
    // "2024-03-15" with the time "T08:00:00" gives "Date":"2024-03-15T08:00:00"; an empty time
    // leaves the bare date.
    return Answer{.body = one_record_on(date + time, members)};
  });
}

FakeService::Handler a_front_desk_day_per_chunk() {
  return one_record_per_chunk(R"("ActualShiftHours":7.5,"ActualShiftText":"Front desk")",
                              "T08:00:00");
}

ClientSettings https_client_settings(const FakeService& service, RetrievalLimits limits) {
  return {.base_url = service.base_url(), .limits = limits};
}

HttpSettings https_settings(const FakeService& service, HttpSettings http) {
  // Replaces a ca_file the caller set; the other settings pass through.
  http.ca_file = service.ca_file();
  return http;
}

}  // namespace korvani::test
