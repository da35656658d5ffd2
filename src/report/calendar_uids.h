#pragma once
// The UIDs of a calendar's events: the same on every run and machine for the same shift of
// the same account, and all different within one file.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korvani {

// What names one event, from what lasts longest to what changes first.
struct EventNames {
  std::string_view shift;    // what stays while the shift moves or changes
  std::string_view times;    // what tells apart shifts that share `shift`
  std::string_view content;  // everything the event shows but its UID
};

class CalendarUids {
 public:
  // `account` names the account; only a hash of it is ever written.
  explicit CalendarUids(std::string_view account);

  void add(const EventNames& names);

  // One UID per event added, in their order: "{32 hex}-{16 hex}@korvani", a BLAKE2b hash of
  // the first of its names that no other event shares (of `shift`, then with `times`, then
  // with `content`), and one of the account. Events alike in all three are numbered in the
  // order they were added: nothing in the file tells them apart, so any order writes the same.
  // What one event is called never depends on the events that share none of its names.
  // Linear in the events added, whatever their names.
  std::vector<std::string> uids() const;

 private:
  using Digest = std::array<unsigned char, 16>;
  std::string account_;                       // 16 hex digits
  std::vector<std::array<Digest, 3>> names_;  // per event, the digest of each of its names
};

}  // namespace korvani
