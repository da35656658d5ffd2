#pragma once
// The main menu loop.

#include <string_view>

#include "app/process/environment.h"
#include "app/session/service_session.h"
#include "terminal/ui.h"

namespace korvani {

// Runs menu actions through `service` until the user leaves or cancels the menu. `now` is the
// clock the report reads its period from; `password`, the one signed in with, is kept out of
// what the report shows.
void menu(ServiceSession& service, Ui& ui, const Clock& now, std::string_view password);

}  // namespace korvani
