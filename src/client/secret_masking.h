#pragma once
// Keeping the session's secrets out of what the service sent back.

#include <string_view>

#include "util/json.h"

namespace korvani {

inline constexpr std::string_view kHidden = "[hidden]";

// `value` with every string or number (as it prints), at any depth, that contains `token` or
// equals `password` replaced by "[hidden]", and every member whose name does renamed "[hidden]"
// (then
// "[hidden] 2", "[hidden] 3", ... when the object holds that name already), its value kept
// and masked in turn. An empty secret matches nothing. Linear in the size of `value`.
Json hide_secrets(Json value, std::string_view token, std::string_view password);

}  // namespace korvani
