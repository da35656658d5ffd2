#pragma once
// A calendar file read back through libical, a strict parser that real calendar programs use,
// after checks of its lines that lenient parsers rely on.

#include <ostream>
#include <string>
#include <vector>

namespace korvani::test {

// An event as the parser read it. Times as libical writes them ("20261216T060000Z", or
// "20261218" for a date), "" for a property that is not there.
struct Event {
  std::string start{}, end{}, summary{}, description{}, uid{}, stamp{};
  bool operator==(const Event&) const = default;
};

void PrintTo(const Event& e, std::ostream* out);

// The events of `ics`, after libical's checks of RFC 5545's rules for each component (the
// properties required, and how often each may appear) and of every value, and of the lines:
// CR LF after every one, none past 75 octets, no fold inside a UTF-8 character, no control but
// tab, TEXT values escaped. A failed check fails the test.
std::vector<Event> read_calendar(const std::string& ics);

// The calendar's own properties (not its events'), each as libical writes it again
// ("NAME:Korvani shifts"), in their order.
std::vector<std::string> calendar_properties(const std::string& ics);

}  // namespace korvani::test
