#include "client/secret_masking.h"

#include <string.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace korvani {
namespace {

// Whether `needle` occurs in `text`. glibc's memmem runs in linear time for any needle;
// std::string_view::find compares the whole needle at each place, and the service chooses
// both the token and the texts.
bool contains(std::string_view text, std::string_view needle) {
  return memmem(text.data(), text.size(), needle.data(), needle.size()) != nullptr;
}

struct SecretTest {
  std::string_view token;
  std::string_view password;

  bool operator()(std::string_view text) const {
    return (!token.empty() && contains(text, token)) || (!password.empty() && text == password);
  }

  // A number prints as digits, signs, points and exponents: only a secret made of those
  // can show in one, so the others cost no writing of numbers.
  bool can_be_a_number() const {
    const auto numeric = [](std::string_view text) {
      return !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
    };
    return numeric(token) || numeric(password);
  }
};

// A number tested as the text it prints as: a numeric password or token is still a secret.
bool secret_number(const Json& number, const SecretTest& secret) { return secret(number.dump()); }

// `object` with its secret member names replaced by free "[hidden]" names, in its order.
// Built in one pass: renaming members one by one would look each name up again. The names
// kept are searched sorted, so no choice of names makes it slow.
Json::object_t renamed_members(Json::object_t& object, const SecretTest& secret) {
  std::vector<std::string_view> taken;
  for (const auto& [name, member] : object) {
    if (!secret(name)) taken.push_back(name);
  }
  std::sort(taken.begin(), taken.end());
  std::vector<std::pair<std::string, Json>> members;
  members.reserve(object.size());
  std::size_t next = 1;
  for (auto& [name, member] : object) {
    std::string shown = name;
    if (secret(name)) {
      do {
        shown =
            next == 1 ? std::string(kHidden) : std::string(kHidden) + " " + std::to_string(next);
        ++next;
      } while (std::binary_search(taken.begin(), taken.end(), std::string_view(shown)));
    }
    members.emplace_back(std::move(shown), std::move(member));
  }
  return Json::object_t(std::make_move_iterator(members.begin()),
                        std::make_move_iterator(members.end()));
}

}  // namespace

Json hide_secrets(Json value, std::string_view token, std::string_view password) {
  const SecretTest secret{token, password};
  const bool test_numbers = secret.can_be_a_number();
  // An explicit stack: the depth of a parsed answer is bounded, but need not be small.
  std::vector<Json*> pending = {&value};
  while (!pending.empty()) {
    Json& current = *pending.back();
    pending.pop_back();
    if (current.is_string()) {
      if (secret(current.get_ref<const std::string&>())) current = std::string(kHidden);
      continue;
    }
    if (current.is_number()) {
      if (test_numbers && secret_number(current, secret)) current = std::string(kHidden);
      continue;
    }
    if (current.is_object()) {
      auto& object = current.get_ref<Json::object_t&>();
      const bool renamed = std::any_of(object.begin(), object.end(),
                                       [&](const auto& member) { return secret(member.first); });
      if (renamed) current = renamed_members(object, secret);
    }
    if (current.is_structured()) {
      for (Json& child : current) pending.push_back(&child);
    }
  }
  return value;
}

}  // namespace korvani
