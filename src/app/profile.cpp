/*
 * Prints the client's stored profile as JSON, working on a copy so that the client's own keeps its
 * token fields.
 */
#include "app/profile.h"

#include "terminal/json_printer.h"

namespace korvani {

Json profile_without_token(const Json& profile) {
  Json shown = profile;
  // A value that is no object has no keys to erase and passes unchanged.
  if (shown.is_object()) {
    for (const char* key : {"SessionToken", "securitytoken", "Token"}) shown.erase(key);
  }
  return shown;
}

void show_profile(const KorvaniClient& client, Console& console) {
  if (!client.user_info || !filled(*client.user_info)) {
    console.print({{"No profile info available. Are you logged in?", Style::yellow}});
    return;
  }
  console.print_lines(render_json(profile_without_token(*client.user_info)));
}

}  // namespace korvani
