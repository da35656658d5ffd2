// The transport over a stand-in for libcurl's table: an option that the library does not take
// ends the call before anything is sent. (Over the wire: http_test.cpp.)

#include "client/curl_transport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "client/curl_library.h"

namespace korvani {
namespace {

using ::testing::HasSubstr;

// What the stand-in refuses, and what it was asked to do.
CURLoption refused = CURLOPT_LASTENTRY;  // no option: every one takes
// Counts the transfers started; a test sets it to 0 before its calls.
int performed = 0;

#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif
// Compares the option alone and leaves the variadic argument unread, so it needs no knowledge of
// its type.
CURLcode setopt(CURL*, CURLoption option, ...) {
  return option == refused ? CURLE_UNKNOWN_OPTION : CURLE_OK;
}
CURLcode perform(CURL*) {
  ++performed;
  return CURLE_OK;
}
// Reports success but writes nothing to the caller's variable.
CURLcode getinfo(CURL*, CURLINFO, ...) { return CURLE_OK; }
curl_slist node{};
// A null result would mean failure to libcurl's callers, so the same static node is returned for
// any header; the table's slist_free_all does nothing, as there is nothing to free.
curl_slist* append(curl_slist*, const char*) { return &node; }

const CurlLibrary* stand_in() {
  // Static, so that the lambda without captures can return its address as a non-null handle, and
  // so that it outlives the transports.
  static int handle = 0;
  static const CurlLibrary lib{
      .global_init = [](long) { return CURLE_OK; },
      .easy_init = [] { return static_cast<CURL*>(&handle); },
      .easy_setopt = setopt,
      .easy_perform = perform,
      .easy_getinfo = getinfo,
      .easy_cleanup = [](CURL*) {},
      .easy_strerror = [](CURLcode) { return "refused by the stand-in"; },
      .slist_append = append,
      .slist_free_all = [](curl_slist*) {},
  };
  return &lib;
}

TEST(CurlTransportOptions, AnOptionTheLibraryRefusesEndsTheCallBeforeItIsSent) {
  struct Case {
    const char* name;
    CURLoption option;
  };
  const Case cases[] = {
      {"the protocols allowed", CURLOPT_PROTOCOLS_STR},
      {"no redirects", CURLOPT_FOLLOWLOCATION},
      {"the certificate check", CURLOPT_SSL_VERIFYPEER},
      {"the host name check", CURLOPT_SSL_VERIFYHOST},
      {"the trust store's bundle", CURLOPT_CAINFO},
      {"no system store beside it", CURLOPT_CAPATH},
      {"an option of the handle's that is not for safety", CURLOPT_USERAGENT},
      {"an option of the call", CURLOPT_URL},
      {"the proxy of the call", CURLOPT_PROXY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the transport is built, so the refusal applies whether an option is set on the
    // new handle or for a call.
    refused = c.option;
    performed = 0;
    CurlTransport transport({.ca_file = "/etc/ssl/certs/ca-certificates.crt"}, stand_in);
    // The second call must fail like the first: a handle whose setup was refused may not be used
    // later as if it were ready.
    for (int call = 0; call < 2; ++call) {
      const HttpResult result =
          transport.get("https://korvani.test/login", {}, std::chrono::seconds(1));
      ASSERT_FALSE(result.has_value());
      EXPECT_THAT(result.error().reason, HasSubstr("the HTTP library could not"));
      EXPECT_THAT(result.error().reason, HasSubstr("refused by the stand-in"));
      // Nothing was sent, so no server can have begun an answer.
      EXPECT_FALSE(result.error().answered);
    }
    EXPECT_EQ(performed, 0);
  }
  // The variable is shared by the tests of this file, so it goes back to refusing nothing.
  refused = CURLOPT_LASTENTRY;
}

TEST(CurlTransportOptions, WithEveryOptionTakenTheCallIsSent) {
  refused = CURLOPT_LASTENTRY;
  performed = 0;
  CurlTransport transport({.ca_file = "/etc/ssl/certs/ca-certificates.crt"}, stand_in);
  EXPECT_TRUE(transport.get("https://korvani.test/login", {}, std::chrono::seconds(1)));
  EXPECT_TRUE(transport.post("https://korvani.test/login", {}, "{}", std::chrono::seconds(1)));
  // One transfer for the get and one for the post.
  EXPECT_EQ(performed, 2);
}

}  // namespace
}  // namespace korvani
