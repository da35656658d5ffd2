#pragma once
// The profile view.

#include "client/korvani_client.h"
#include "terminal/console.h"
#include "util/json.h"

namespace korvani {

// The profile without the members that carry the session token, and with every other
// string and member name that holds `token` shown as "[hidden]" (hide_secrets).
Json profile_without_token(const Json& profile, std::string_view token);

// Prints the client's profile as coloured JSON, or a yellow note when there is none.
void show_profile(const KorvaniClient& client, Console& console);

}  // namespace korvani
