#pragma once
// The profile as the program shows it, in the menu and to scripts alike.

#include <optional>
#include <string_view>

#include "client/korvani_client.h"
#include "util/json.h"

namespace korvani {

// Said instead of the profile when the client has none.
inline constexpr std::string_view kNoProfileNote = "No profile info available. Are you logged in?";

// The profile without the members that carry the session token, and with every other
// string and member name that holds `token` shown as "[hidden]" (hide_secrets).
Json profile_without_token(const Json& profile, std::string_view token);

// The client's profile as profile_without_token shows it, or nothing when it has none.
std::optional<Json> shown_profile(const KorvaniClient& client);

}  // namespace korvani
