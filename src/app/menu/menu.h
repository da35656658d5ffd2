#pragma once
// The main menu loop.

#include <string_view>

#include "app/console_reporter.h"
#include "app/process/environment.h"
#include "client/korvani_client.h"
#include "terminal/ui.h"

namespace korvani {

// Runs menu actions until the user leaves or cancels the menu. `reporter` is the client's;
// `now` is the clock the report reads its period from; `password`, the one signed in with,
// is kept out of what the report shows.
void menu(KorvaniClient& client, ConsoleReporter& reporter, Ui& ui, const Clock& now,
          std::string_view password);

}  // namespace korvani
