/*
 * Runs the client's login in an inner block, so that the status indicator is gone before the
 * caller gets the result.
 */
#include "app/session/sign_in.h"

#include "terminal/status_indicator.h"

namespace korvani {

bool sign_in(KorvaniClient& client, const std::string& email, const std::string& password,
             Console& console) {
  bool signed_in = false;
  {
    StatusIndicator status(console, "Logging in...", Style::bold_green);
    signed_in = client.login(email, password);
  }
  return signed_in;
}

}  // namespace korvani
