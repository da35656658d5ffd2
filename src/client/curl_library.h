#pragma once
// libcurl, opened on the first request instead of at start-up: loading it with the libraries
// it pulls in (TLS, SSH, LDAP, Kerberos, ...) costs several times the rest of start-up. The
// program is linked against libcurl's headers only, and calls it through this table.

#include <curl/curl.h>

#include <optional>

namespace korvani {

// The libcurl functions the HTTP code calls, as found in the opened library.
struct CurlLibrary {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...) = nullptr;
  CURLcode (*easy_perform)(CURL* curl) = nullptr;
  CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
  void (*easy_cleanup)(CURL* curl) = nullptr;
  const char* (*easy_strerror)(CURLcode code) = nullptr;
  curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
  void (*slist_free_all)(curl_slist* list) = nullptr;

  // easy_setopt with the value passed through its `...` as the type libcurl reads for the
  // option's number range: a long, a curl_off_t, a data pointer or a callback. An option of
  // another range is refused with CURLE_BAD_FUNCTION_ARGUMENT, without calling libcurl. An
  // option that did not take leaves the handle without it: never to be ignored.
  [[nodiscard]] CURLcode set_long(CURL* curl, CURLoption option, long value) const;
  [[nodiscard]] CURLcode set_offset(CURL* curl, CURLoption option, curl_off_t value) const;
  [[nodiscard]] CURLcode set_pointer(CURL* curl, CURLoption option, const void* value) const;
  [[nodiscard]] CURLcode set_callback(CURL* curl, CURLoption option,
                                      curl_write_callback value) const;
};

// The table of the library file `file`, which stays open; no value when the file cannot be
// opened or lacks one of the functions.
std::optional<CurlLibrary> load_curl_library(const char* file);

// libcurl's table, loaded and initialised by the first call (once, whatever the threads);
// null when libcurl cannot be loaded or initialised, and then for good.
const CurlLibrary* curl_library();

}  // namespace korvani
