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
      {"https://api.example.test", "https://api.example.test"},
      {"https://api.example.test/", "https://api.example.test"},
      {"https://127.0.0.1:8443", "https://127.0.0.1:8443"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.1.2.3", "http://127.1.2.3"},
      {"http://localhost:9000/", "http://localhost:9000"},
      {"http://[::1]:9000", "http://[::1]:9000"},
      {"http://api.example.test", nullptr},
      {"http://10.0.0.1", nullptr},
      {"http://127.0.0.1.example.test", nullptr},
      {"http://localhost.example.test", nullptr},
      {"ftp://api.example.test", nullptr},
      {"api.example.test", nullptr},
      {"https://", nullptr},
      {"https://api.example.test/v1", nullptr},
      {"https://api.example.test?x=1", nullptr},
      {"https://user:pw@api.example.test", nullptr},
      {"HTTPS://api.example.test", "HTTPS://api.example.test"},
      {"http://LOCALHOST:8080", "http://LOCALHOST:8080"},
      {"https://[2001:db8::1]:443/", "https://[2001:db8::1]:443"},
      {"https://:8443", nullptr},
      {"https://api.example.test:", nullptr},
      {"https://api.example.test:0", nullptr},
      {"https://api.example.test:65536", nullptr},
      {"https://api.example.test:84a3", nullptr},
      {"https://a:1:2", nullptr},
      {"https://[::1", nullptr},
      {"https://[::1]x", nullptr},
      {"https://api.example.test//", nullptr},
      {"http://127.0.0.256", nullptr},
      {"http://127.0.0", nullptr},
      {"http://127.0.0.1.", nullptr},
      {"http://[::2]:8080", nullptr},
  };
  for (const auto& c : cases) {
    std::string normalized, problem;
    const bool ok = check_base_url(c.url, normalized, problem);
    EXPECT_EQ(ok, c.normalized != nullptr) << c.url;
    if (ok) {
      EXPECT_EQ(normalized, c.normalized) << c.url;
    } else {
      EXPECT_FALSE(problem.empty()) << c.url;
    }
  }
}

}  // namespace
}  // namespace korvani
