#pragma once
// Showing a long text through the user's pager, as git does: the program the environment
// names, run by /bin/sh -c with the text on its standard input and the terminal as its output.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_caps.h"

namespace korvani {

// The pager: KORVANI_PAGER when set, else PAGER when set, else "less -FRX"; none when the one
// chosen is empty or "cat", which ask for no pager.
std::optional<std::string> chosen_pager(const std::optional<std::string>& korvani_pager,
                                        const std::optional<std::string>& pager);

// The pager's environment made from `env` ("NAME=value" entries): without the variables that
// hold a secret or the way to one (KORVANI_PASSWORD, KORVANI_PASSWORD_COMMAND), and with
// LESS=FRX and LV=-c added where they are unset, as git gives its pager.
std::vector<std::string> pager_environment(std::span<const std::string> env);

enum class PagerEnd {
  shown,        // the pager ran, and has ended (also when it quit before reading it all)
  not_started,  // no shell could start, or it found no such program (126, 127)
};

// Runs `command` with /bin/sh -c in this process's group, with `env`, `text` on its standard
// input and this process's standard output and error as its own, and waits for it to end:
// Ctrl-C is the pager's meanwhile (SIGINT ignored here), and the terminal's mode is put back
// after it. A pager that quits early ends the writing quietly (SIGPIPE ignored meanwhile).
PagerEnd run_pager(const std::string& command, std::string_view text,
                   const std::vector<std::string>& env);

// `text` through the pager the environment chooses, when standard output is the terminal
// `caps` describes and `text` is taller than it. False when it was not shown that way (not
// taller, no pager chosen, or the pager could not be run): the caller writes it itself.
bool page_if_taller(std::string_view text, const TerminalCaps& caps);

}  // namespace korvani
