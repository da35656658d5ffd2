#pragma once
// The password from a command the user named in KORVANI_PASSWORD_COMMAND: a password manager
// rather than a file or the environment.

#include <chrono>
#include <string>

#include "util/result.h"

namespace korvani {

enum class CommandTerminal {
  none,  // standard input on /dev/null
  // When this process is the controlling terminal's foreground, the command is (until it
  // ends): its standard input, what it reads there is not echoed, and the program's own
  // prompts get nothing typed meanwhile. A command killed by SIGINT or SIGQUIT, the keys
  // typed for it, then ends the program with that signal.
  lent_in_foreground,
};

// Runs `command` with /bin/sh -c in a process group of its own, its standard error on this
// process's, and takes the password from its output as --password-stdin takes it from standard
// input (PasswordLineReader): the first line, read up to its LF, or once the command has ended,
// to the output's end or a pause of half a second. Refused when it exits with another status
// than 0 (127 reads "command not found"), runs past `limit`, or gives no password, with
// "{name} failed: {why}", `name` saying where the command was set (password_fault_words). Past its
// limit, or when a signal ends the program meanwhile, it is killed with whatever it started, also
// what left its group. What it prints is shown nowhere.
Result<std::string> run_password_command(const std::string& command, std::string_view name,
                                         std::chrono::milliseconds limit, CommandTerminal use);

// The time a password command is given: 60 s, scaled like the other time-outs.
std::chrono::milliseconds password_command_limit();

}  // namespace korvani
