#include "app/process/credentials.h"

#include "app/process/environment.h"

namespace korvani {

GivenCredentials given_credentials(const EnvFile& file) {
  auto email = filled_env("KORVANI_EMAIL");
  auto password = filled_env("KORVANI_PASSWORD");
  return {email ? email : file.email, password ? password : file.password,
          filled_env("KORVANI_PASSWORD_COMMAND")};
}

}  // namespace korvani
