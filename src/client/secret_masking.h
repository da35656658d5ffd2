#pragma once
// Keeping the session's secrets out of what the service sent back.

#include <string_view>

#include "client/json.h"

namespace korvani {

inline constexpr std::string_view kHidden = "[hidden]";

// `value` with every string, at any depth, that contains `token` or equals `password`
// replaced by "[hidden]". An empty secret matches nothing. Object keys are left as they are.
Json hide_secrets(Json value, std::string_view token, std::string_view password);

}  // namespace korvani
