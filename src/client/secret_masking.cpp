#include "client/secret_masking.h"

#include <string>
#include <vector>

namespace korvani {

Json hide_secrets(Json value, std::string_view token, std::string_view password) {
  const auto secret = [&](const std::string& text) {
    return (!token.empty() && text.find(token) != std::string::npos) ||
           (!password.empty() && text == password);
  };
  // An explicit stack: the depth of a parsed answer is bounded, but need not be small.
  std::vector<Json*> pending = {&value};
  while (!pending.empty()) {
    Json& current = *pending.back();
    pending.pop_back();
    if (current.is_string()) {
      if (secret(current.get_ref<const std::string&>())) current = std::string(kHidden);
    } else if (current.is_structured()) {
      for (Json& child : current) pending.push_back(&child);
    }
  }
  return value;
}

}  // namespace korvani
