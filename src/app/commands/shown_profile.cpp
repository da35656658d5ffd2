/*
 * Prepares the client's profile for display by working on a copy, so the client's own profile
 * keeps its token.
 */
#include "app/commands/shown_profile.h"

#include <utility>

#include "client/secret_masking.h"

namespace korvani {

Json profile_without_token(const Json& profile, std::string_view token) {
  Json shown = profile;
  if (shown.is_object()) {
    // Erasing a key that is absent does nothing, so a profile may hold none, some or all of these.
    for (const char* key : {"SessionToken", "securitytoken", "Token"}) shown.erase(key);
  }
  // The service may repeat the token under other names, or nested.
  return hide_secrets(std::move(shown), token, {});
}

std::optional<Json> shown_profile(const KorvaniClient& client) {
  const std::optional<Json>& profile = client.user_info();
  if (!profile || !filled(*profile)) return std::nullopt;
  return profile_without_token(*profile, client.session_token().value_or(""));
}

}  // namespace korvani
