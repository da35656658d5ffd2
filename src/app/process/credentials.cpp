#include "app/process/credentials.h"

#include "app/settings/settings.h"

namespace korvani {

GivenCredentials given_credentials(const Settings& settings) {
  return {settings[SettingKey::email].value, settings.password.value,
          settings[SettingKey::password_command].value};
}

}  // namespace korvani
