/*
 * Collects the sign-in values from the settings, without asking or running anything.
 */
#include "app/process/credentials.h"

#include "app/settings/settings.h"

namespace korvani {

GivenCredentials given_credentials(const Settings& settings) {
  const Sourced& command = settings[SettingKey::password_command];
  // Filled by position, in the order of the struct's fields; the command's name keeps its default.
  GivenCredentials given{settings[SettingKey::email].value, settings.password.value, command.value};
  // A command from the settings file is named by its key and place there.
  if (command.origin == Origin::file)
    given.password_command_name = "password_command (" + command.where + ")";
  return given;
}

}  // namespace korvani
