/*
 * Runs check_base_url over a table of addresses and compares each outcome with the text its row
 * expects. An accepted address comes back without its one trailing slash and otherwise letter for
 * letter; a refused one gives an error text. The checks print the address, so a failure points at
 * its row.
 */
#include "client/base_url.h"

#include <gtest/gtest.h>

namespace korvani {
namespace {

TEST(BaseUrl, AcceptsHttpsAnywhereAndHttpOnlyOnLoopback) {
  struct Case {
    const char* url;
    const char* normalized;  // nullptr: refused
  };
  const Case cases[] = {
      {.url = "https://api.example.test", .normalized = "https://api.example.test"},
      {.url = "https://api.example.test/", .normalized = "https://api.example.test"},
      {.url = "https://127.0.0.1:8443", .normalized = "https://127.0.0.1:8443"},
      {.url = "http://127.0.0.1:8080", .normalized = "http://127.0.0.1:8080"},
      {.url = "http://127.1.2.3", .normalized = "http://127.1.2.3"},
      {.url = "http://localhost:9000/", .normalized = "http://localhost:9000"},
      {.url = "http://[::1]:9000", .normalized = "http://[::1]:9000"},
      {.url = "http://api.example.test", .normalized = nullptr},
      {.url = "http://10.0.0.1", .normalized = nullptr},
      {.url = "http://127.0.0.1.example.test", .normalized = nullptr},
      {.url = "http://localhost.example.test", .normalized = nullptr},
      {.url = "ftp://api.example.test", .normalized = nullptr},
      {.url = "api.example.test", .normalized = nullptr},
      {.url = "https://", .normalized = nullptr},
      {.url = "https://api.example.test/v1", .normalized = nullptr},
      {.url = "https://api.example.test?x=1", .normalized = nullptr},
      {.url = "https://user:pw@api.example.test", .normalized = nullptr},
      {.url = "HTTPS://api.example.test", .normalized = "HTTPS://api.example.test"},
      {.url = "http://LOCALHOST:8080", .normalized = "http://LOCALHOST:8080"},
      {.url = "https://[2001:db8::1]:443/", .normalized = "https://[2001:db8::1]:443"},
      {.url = "https://:8443", .normalized = nullptr},
      {.url = "https://api.example.test:", .normalized = nullptr},
      {.url = "https://api.example.test:0", .normalized = nullptr},
      {.url = "https://api.example.test:65536", .normalized = nullptr},
      {.url = "https://api.example.test:84a3", .normalized = nullptr},
      {.url = "https://a:1:2", .normalized = nullptr},
      {.url = "https://[::1", .normalized = nullptr},
      {.url = "https://[::1]x", .normalized = nullptr},
      {.url = "https://api.example.test//", .normalized = nullptr},
      {.url = "http://127.0.0.256", .normalized = nullptr},
      {.url = "http://127.0.0", .normalized = nullptr},
      {.url = "http://127.0.0.1.", .normalized = nullptr},
      {.url = "http://[::2]:8080", .normalized = nullptr},
  };
  for (const auto& c : cases) {
    const Result<std::string> checked = check_base_url(c.url);
    EXPECT_EQ(checked.has_value(), c.normalized != nullptr) << c.url;
    if (checked) {
      EXPECT_EQ(*checked, c.normalized) << c.url;
    } else {
      // A refusal must say why; the wording is left open.
      EXPECT_FALSE(checked.error().empty()) << c.url;
    }
  }
}

}  // namespace
}  // namespace korvani
