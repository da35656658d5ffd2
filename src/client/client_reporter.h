#pragma once
// What the service client has to tell while it works. The client prints nothing itself: the
// front end decides how each of these shows, and when (its status line may be running).

#include <string>

namespace korvani {

class ClientReporter {
 public:
  virtual ~ClientReporter() = default;

  // Every sign-in address failed; `last_error` describes the last attempt
  // ("URL: {url}, Status: {status}" or "URL: {url}, Error: {description}").
  virtual void sign_in_failed(const std::string& last_error) = 0;

  // A chunk of the shift history, named by its date text, delivered no records, for `why`.
  virtual void chunk_failed(const std::string& date, const std::string& why) = 0;
};

}  // namespace korvani
