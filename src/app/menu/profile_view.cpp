#include "app/menu/profile_view.h"

#include "client/secret_masking.h"
#include "terminal/json_printer.h"

namespace korvani {

Json profile_without_token(const Json& profile, std::string_view token) {
  Json shown = profile;
  if (shown.is_object()) {
    for (const char* key : {"SessionToken", "securitytoken", "Token"}) shown.erase(key);
  }
  // The service may repeat the token under other names, or nested.
  return hide_secrets(std::move(shown), token, {});
}

void show_profile(const KorvaniClient& client, Console& console) {
  const std::optional<Json>& profile = client.user_info();
  if (!profile || !filled(*profile)) {
    console.print({{"No profile info available. Are you logged in?", Style::yellow}});
    return;
  }
  console.print_lines(
      render_json(profile_without_token(*profile, client.session_token().value_or(""))));
}

}  // namespace korvani
