#include "util/json_builder.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/keyed_hash.h"

namespace korvani {
namespace {

// Below this many members a search is cheaper than an index.
constexpr std::size_t kIndexFrom = 64;

// Receives nlohmann's parse events and builds the value they describe.
class Builder {
 public:
  bool null() { return add(Json(nullptr)); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return add(Json(value)); }
  bool string(Json::string_t& value) { return add(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return add(Json::binary(std::move(value))); }
  bool start_object(std::size_t) {
    open_.push_back({add_value(Json::object()), {}});
    return true;
  }
  bool key(Json::string_t& name) {
    member_ = &member(open_.back(), std::move(name));
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open_.push_back({add_value(Json::array()), {}});
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception&) {
    return false;
  }

  Json take() { return std::move(root_); }

 private:
  struct Open {
    Json* value;
    std::unordered_multimap<std::uint64_t, std::size_t> index;  // name's hash to place
  };

  bool add(Json value) {
    add_value(std::move(value));
    return true;
  }

  // Where the value goes: the root, the end of the open array, or the member just named.
  Json* add_value(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back().value;
    if (parent.is_array()) {
      auto& elements = parent.get_ref<Json::array_t&>();
      elements.push_back(std::move(value));
      return &elements.back();
    }
    *member_ = std::move(value);
    return member_;
  }

  static std::uint64_t name_hash(const std::string& name) { return keyed_hash(0, name); }

  // The value of the member `name` of the open object, added when it is new.
  static Json& member(Open& object, std::string&& name) {
    auto& members = object.value->get_ref<Json::object_t&>();
    if (members.size() < kIndexFrom) {
      for (auto& [known, value] : members) {
        if (known == name) return value;
      }
    } else {
      if (object.index.empty()) {
        for (std::size_t i = 0; i < members.size(); ++i) {
          object.index.emplace(name_hash((members.begin() + static_cast<long>(i))->first), i);
        }
      }
      const std::uint64_t hash = name_hash(name);
      auto [first, last] = object.index.equal_range(hash);
      for (; first != last; ++first) {
        auto& known = *(members.begin() + static_cast<long>(first->second));
        if (known.first == name) return known.second;
      }
      object.index.emplace(hash, members.size());
    }
    // The container's own append: the object's would search all members again.
    auto& container = static_cast<Json::object_t::Container&>(members);
    container.emplace_back(std::move(name), nullptr);
    return container.back().second;
  }

  Json root_;
  std::vector<Open> open_;
  Json* member_ = nullptr;
};

}  // namespace

std::optional<Json> build_json(std::string_view text) {
  Builder builder;
  // The parser throws only for sizes no text of ours can reach; never let one out.
  try {
    if (!Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                         /*strict=*/true)) {
      return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return builder.take();
}

}  // namespace korvani
