/*
 * Asks the same question again after each action, until the answer is neither of the first two
 * choices.
 */
#include "app/menu/menu.h"

#include <string>
#include <vector>

#include "app/menu/profile_view.h"
#include "app/menu/work_days_view.h"

namespace korvani {

void menu(ServiceSession& service, Ui& ui, const Clock& now, std::string_view password) {
  const std::vector<std::string> choices = {"Calculate actual work days", "Show profile info",
                                            "Logout and Exit"};
  for (;;) {
    const auto choice = ui.prompter.select("What would you like to do?", choices);
    // Matched by position in `choices`, so reordering the labels means reordering these branches.
    if (choice == choices[0]) {
      calculate_checkins(service, ui, now, password);
    } else if (choice == choices[1]) {
      show_profile(service.client(), ui.console);
    } else {
      // A cancelled question also ends here, as it equals no label.
      return;  // the session token is simply dropped with the client
    }
  }
}

}  // namespace korvani
