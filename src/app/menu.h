#pragma once
// The main menu loop.

#include "client/korvani_client.h"
#include "report/period_prompt.h"
#include "terminal/ui.h"

namespace korvani {

// Runs menu actions until the user leaves or cancels the menu.
// `now` is the clock the report reads its period from.
void menu(KorvaniClient& client, Ui& ui, const Clock& now);

}  // namespace korvani
