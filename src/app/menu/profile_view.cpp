/*
 * Turns the optional result of shown_profile into output: without a value the note is printed and
 * nothing else, otherwise the lines from render_json.
 */
#include "app/menu/profile_view.h"

#include <string>

#include "app/commands/shown_profile.h"
#include "terminal/json_printer.h"

namespace korvani {

void show_profile(const KorvaniClient& client, Console& console) {
  const std::optional<Json> profile = shown_profile(client);
  if (!profile) {
    console.print({{std::string(kNoProfileNote), Style::yellow}});
    return;
  }
  console.print_lines(render_json(*profile));
}

}  // namespace korvani
