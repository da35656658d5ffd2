#include "client/curl_library.h"

#include <dlfcn.h>

namespace korvani {
namespace {

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

bool in_range(CURLoption option, int first, int next) { return option >= first && option < next; }

}  // namespace

CURLcode CurlLibrary::set_long(CURL* curl, CURLoption option, long value) const {
  if (!in_range(option, CURLOPTTYPE_LONG, CURLOPTTYPE_OBJECTPOINT)) {
    return CURLE_BAD_FUNCTION_ARGUMENT;
  }
  return easy_setopt(curl, option, value);
}

CURLcode CurlLibrary::set_offset(CURL* curl, CURLoption option, curl_off_t value) const {
  if (!in_range(option, CURLOPTTYPE_OFF_T, CURLOPTTYPE_BLOB)) return CURLE_BAD_FUNCTION_ARGUMENT;
  return easy_setopt(curl, option, value);
}

CURLcode CurlLibrary::set_pointer(CURL* curl, CURLoption option, const void* value) const {
  if (!in_range(option, CURLOPTTYPE_OBJECTPOINT, CURLOPTTYPE_FUNCTIONPOINT)) {
    return CURLE_BAD_FUNCTION_ARGUMENT;
  }
  return easy_setopt(curl, option, value);
}

CURLcode CurlLibrary::set_callback(CURL* curl, CURLoption option, curl_write_callback value) const {
  if (!in_range(option, CURLOPTTYPE_FUNCTIONPOINT, CURLOPTTYPE_OFF_T)) {
    return CURLE_BAD_FUNCTION_ARGUMENT;
  }
  return easy_setopt(curl, option, value);
}

std::optional<CurlLibrary> load_curl_library(const char* file) {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  CurlLibrary lib;
  const bool complete = find(handle, "curl_global_init", lib.global_init) &&
                        find(handle, "curl_easy_init", lib.easy_init) &&
                        find(handle, "curl_easy_setopt", lib.easy_setopt) &&
                        find(handle, "curl_easy_perform", lib.easy_perform) &&
                        find(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                        find(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                        find(handle, "curl_easy_strerror", lib.easy_strerror) &&
                        find(handle, "curl_slist_append", lib.slist_append) &&
                        find(handle, "curl_slist_free_all", lib.slist_free_all);
  if (!complete) {
    dlclose(handle);
    return std::nullopt;
  }
  return lib;
}

const CurlLibrary* curl_library() {
  static const std::optional<CurlLibrary> lib = load_curl_library("libcurl.so.4");
  return lib ? &*lib : nullptr;
}

}  // namespace korvani
