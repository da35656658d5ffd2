#pragma once
// The profile view.

#include "client/korvani_client.h"
#include "terminal/console.h"

namespace korvani {

// Prints the client's profile (shown_profile) as coloured JSON, or a yellow note when there
// is none.
void show_profile(const KorvaniClient& client, Console& console);

}  // namespace korvani
