/*
 * Checks how libcurl is loaded at run time and how options are passed to it. Loading succeeds only
 * for a file that exists and holds the needed functions, and curl_library hands out one shared
 * table. The setters are tested on a table whose easy_setopt is replaced by a recorder: a setter
 * must pass its value on in the type the option's range calls for, or refuse without calling
 * easy_setopt.
 */
#include "client/curl_library.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

namespace korvani {
namespace {

TEST(CurlLibrary, IsLoadedOnceWhenTheSystemHasIt) {
  const CurlLibrary* lib = curl_library();
  // Fatal, because the lines below dereference the pointer.
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(curl_library(), lib);
  EXPECT_EQ(std::string(lib->easy_strerror(CURLE_OK)), "No error");
}

TEST(CurlLibrary, IsNoneWithoutTheFileOrOneOfItsFunctions) {
  EXPECT_FALSE(load_curl_library("libkorvani-no-such-library.so.4"));
  EXPECT_FALSE(load_curl_library("libm.so.6"));  // opens, but holds no libcurl function
  EXPECT_TRUE(load_curl_library("libcurl.so.4"));
}

// What the `...` of easy_setopt received, read as libcurl reads it: by the option's range.
struct Received {
  CURLoption option;
  long number = 0;
  curl_off_t offset = 0;
  const void* pointer = nullptr;
  curl_write_callback callback = nullptr;
};
// Filled by record_setopt, a plain function with no object to write to; the test clears it before
// each part.
std::vector<Received> received;

// libcurl's prototype puts an enum before the `...`; clang warns that an enum may be promoted,
// but this one has int as its underlying type, which promotion leaves as it is.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif
CURLcode record_setopt(CURL*, CURLoption option, ...) {
  va_list args;
  va_start(args, option);
  Received value{option};
  // libcurl numbers its options by argument type: longs from 0, object pointers from 10000,
  // functions from 20000 and curl_off_t from 30000. Reading a variadic argument as another type
  // than was passed is undefined, so the number must decide before va_arg is used.
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    value.number = va_arg(args, long);
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    value.pointer = va_arg(args, const void*);
  } else if (option < CURLOPTTYPE_OFF_T) {
    value.callback = va_arg(args, curl_write_callback);
  } else {
    value.offset = va_arg(args, curl_off_t);
  }
  va_end(args);
  received.push_back(value);
  return CURLE_OK;
}

// Only its address matters; the test never calls it.
std::size_t write_nothing(char*, std::size_t, std::size_t, void*) { return 0; }

TEST(CurlLibrary, PassesEachOptionTheTypeItsRangeTakesAndRefusesTheOthers) {
  CurlLibrary lib;
  lib.easy_setopt = record_setopt;
  received.clear();
  const char* text = "text";
  // 2 to the power of 40 does not fit in 32 bits, so a value narrowed on the way would differ.
  const curl_off_t large = curl_off_t{1} << 40;

  // The null handle does no harm, as record_setopt ignores it.
  EXPECT_EQ(lib.set_long(nullptr, CURLOPT_TIMEOUT_MS, -7L), CURLE_OK);
  EXPECT_EQ(lib.set_offset(nullptr, CURLOPT_MAXFILESIZE_LARGE, large), CURLE_OK);
  EXPECT_EQ(lib.set_pointer(nullptr, CURLOPT_URL, text), CURLE_OK);
  EXPECT_EQ(lib.set_callback(nullptr, CURLOPT_WRITEFUNCTION, write_nothing), CURLE_OK);
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].option, CURLOPT_TIMEOUT_MS);
  EXPECT_EQ(received[0].number, -7L);
  EXPECT_EQ(received[1].option, CURLOPT_MAXFILESIZE_LARGE);
  EXPECT_EQ(received[1].offset, large);
  EXPECT_EQ(received[2].option, CURLOPT_URL);
  EXPECT_EQ(received[2].pointer, text);
  EXPECT_EQ(received[3].option, CURLOPT_WRITEFUNCTION);
  EXPECT_EQ(received[3].callback, &write_nothing);

  received.clear();
  // Each call pairs a setter with an option of another range, such as a long for CURLOPT_URL. The
  // empty list at the end shows that the setter itself refused, before easy_setopt was reached.
  EXPECT_EQ(lib.set_long(nullptr, CURLOPT_MAXFILESIZE_LARGE, 1L), CURLE_BAD_FUNCTION_ARGUMENT);
  EXPECT_EQ(lib.set_long(nullptr, CURLOPT_URL, 1L), CURLE_BAD_FUNCTION_ARGUMENT);
  EXPECT_EQ(lib.set_offset(nullptr, CURLOPT_TIMEOUT_MS, 1), CURLE_BAD_FUNCTION_ARGUMENT);
  EXPECT_EQ(lib.set_pointer(nullptr, CURLOPT_POSTFIELDSIZE_LARGE, text),
            CURLE_BAD_FUNCTION_ARGUMENT);
  EXPECT_EQ(lib.set_pointer(nullptr, CURLOPT_WRITEFUNCTION, text), CURLE_BAD_FUNCTION_ARGUMENT);
  EXPECT_EQ(lib.set_callback(nullptr, CURLOPT_WRITEDATA, write_nothing),
            CURLE_BAD_FUNCTION_ARGUMENT);
  EXPECT_TRUE(received.empty());
}

}  // namespace
}  // namespace korvani
