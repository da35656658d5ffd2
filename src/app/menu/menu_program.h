#pragma once
// The interactive program: the greeting, the credentials (asked for when missing), the
// sign-in, then the menu.

#include "app/exit_status.h"
#include "app/process/credentials.h"
#include "app/process/environment.h"
#include "app/session/service_session.h"
#include "terminal/ui.h"

namespace korvani {

// ok (the menu left, or credentials not given) or login_failed; write_failed, before anything
// is asked, when the greeting cannot be written. A password command that fails shows its red
// line, and the password is asked for instead. The menu's questions end it, as a cancel does,
// once the console cannot be written.
ExitStatus run_menu_program(ServiceSession& service, Ui& ui, const GivenCredentials& given,
                            const Clock& now);

}  // namespace korvani
