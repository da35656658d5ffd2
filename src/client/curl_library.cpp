// libcurl, opened on the first call instead of at start-up: loading it with the libraries it
// pulls in (TLS, SSH, LDAP, Kerberos, ...) costs several times the rest of start-up. The
// libcurl functions the HTTP layer calls are defined here and forward to the opened library;
// when it cannot be opened they fail as libcurl would on a failed initialisation.

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

namespace {

struct CurlLibrary {
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;
};

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

const CurlLibrary* open_library() {
  void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  static CurlLibrary lib;
  const bool complete = find(handle, "curl_global_init", lib.global_init) &&
                        find(handle, "curl_easy_init", lib.easy_init) &&
                        find(handle, "curl_easy_setopt", lib.easy_setopt) &&
                        find(handle, "curl_easy_perform", lib.easy_perform) &&
                        find(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                        find(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                        find(handle, "curl_easy_strerror", lib.easy_strerror) &&
                        find(handle, "curl_slist_append", lib.slist_append) &&
                        find(handle, "curl_slist_free_all", lib.slist_free_all);
  return complete ? &lib : nullptr;
}

// Null when libcurl or one of its functions is missing.
const CurlLibrary* library() {
  static const CurlLibrary* const lib = open_library();
  return lib;
}

}  // namespace

// libcurl's prototypes put an enum before the `...`; clang warns that an enum may be promoted,
// but both of these have int as their underlying type, which promotion leaves as it is.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode curl_global_init(long flags) {
  const CurlLibrary* lib = library();
  return lib != nullptr ? lib->global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() {
  const CurlLibrary* lib = library();
  return lib != nullptr ? lib->easy_init() : nullptr;
}

// Every option takes one argument, whose type the option's number range tells (as in
// libcurl itself).
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
  const CurlLibrary* lib = library();
  if (lib == nullptr) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    code = lib->easy_setopt(curl, option, va_arg(args, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    code = lib->easy_setopt(curl, option, va_arg(args, curl_off_t));
  } else {
    code = lib->easy_setopt(curl, option, va_arg(args, void*));  // data and function pointers
  }
  va_end(args);
  return code;
}

CURLcode curl_easy_perform(CURL* curl) {
  const CurlLibrary* lib = library();
  return lib != nullptr ? lib->easy_perform(curl) : CURLE_FAILED_INIT;
}

// Every item is written through one pointer.
CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
  const CurlLibrary* lib = library();
  if (lib == nullptr) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  const CURLcode code = lib->easy_getinfo(curl, info, va_arg(args, void*));
  va_end(args);
  return code;
}

void curl_easy_cleanup(CURL* curl) {
  if (const CurlLibrary* lib = library(); lib != nullptr && curl != nullptr)
    lib->easy_cleanup(curl);
}

const char* curl_easy_strerror(CURLcode code) {
  const CurlLibrary* lib = library();
  return lib != nullptr ? lib->easy_strerror(code) : "libcurl could not be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  const CurlLibrary* lib = library();
  return lib != nullptr ? lib->slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (const CurlLibrary* lib = library(); lib != nullptr && list != nullptr) {
    lib->slist_free_all(list);
  }
}

}  // extern "C"
