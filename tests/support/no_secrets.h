#pragma once
// The check every end-to-end test runs over what the program printed: no secret shows,
// as it is or percent-encoded as it travels in a query.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "client/percent_encoding.h"

namespace korvani::test {

inline void expect_no_secrets(std::string_view output,
                              std::initializer_list<std::string_view> secrets) {
  for (std::string_view secret : secrets) {
    if (secret.empty()) continue;
    const std::string encoded = percent_encode(std::string(secret));
    for (const std::string& form : {std::string(secret), encoded}) {
      EXPECT_EQ(output.find(form), std::string_view::npos) << "a secret shows in the output:\n"
                                                           << output;
    }
  }
}

}  // namespace korvani::test
