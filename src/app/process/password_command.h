#pragma once
// The password from a command the user named in KORVANI_PASSWORD_COMMAND: a password manager
// rather than a file or the environment.

#include <chrono>
#include <string>

#include "util/result.h"

namespace korvani {

// Runs `command` with /bin/sh -c, its standard input on /dev/null and its standard error
// discarded, and takes the first line it prints (without its line end). Refused when it exits
// with another status than 0, prints no line, or runs past `limit` (then it is killed, with
// whatever it started), with "KORVANI_PASSWORD_COMMAND failed: {why}". What it prints is
// shown nowhere.
Result<std::string> run_password_command(const std::string& command,
                                         std::chrono::milliseconds limit);

// The time a password command is given: 5 s, scaled like the other time-outs.
std::chrono::milliseconds password_command_limit();

}  // namespace korvani
