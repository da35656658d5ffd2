#pragma once
// The main menu loop.

#include "client/korvani_client.h"
#include "terminal/ui.h"

namespace korvani {

// Runs menu actions until the user leaves or cancels the menu.
void menu(KorvaniClient& client, Ui& ui);

}  // namespace korvani
