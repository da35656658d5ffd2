/*
 * Opens libcurl at run time, fills a table with the addresses of its functions, and guards the
 * variadic easy_setopt with setters that each accept one kind of option. The table is handed out
 * only when complete, and through curl_library only after global_init succeeded, so its users can
 * call any entry without a null check.
 */
#include "client/curl_library.h"

#include <dlfcn.h>

namespace korvani {
namespace {

// The function `name` of the library `handle`, as a `Function`; null when it has none.
template <typename Function>
Function symbol(void* handle, const char* name) {
  return reinterpret_cast<Function>(dlsym(handle, name));
}

// The range is half open: libcurl numbers its options in blocks of 10000 by argument type, and
// `next` is the base of the block that follows.
bool in_range(CURLoption option, int first, int next) { return option >= first && option < next; }

}  // namespace

// The compiler cannot check an argument passed through `...`, and libcurl reads it as the type the
// option's number implies. A long option such as CURLOPT_TIMEOUT_MS (155) passes here, while
// CURLOPT_URL (10002) is refused.
CURLcode CurlLibrary::set_long(CURL* curl, CURLoption option, long value) const {
  if (!in_range(option, CURLOPTTYPE_LONG, CURLOPTTYPE_OBJECTPOINT)) {
    return CURLE_BAD_FUNCTION_ARGUMENT;
  }
  return easy_setopt(curl, option, value);
}

// Kept apart from set_long because curl_off_t is wider than long on some platforms.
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
  // RTLD_NOW resolves the library's functions now, so a broken installation fails here and not in
  // the middle of a request. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  // Each symbol is cast to the type of the field it fills, so the declarations in CurlLibrary must
  // match libcurl's own signatures; dlsym knows only names.
  const CurlLibrary lib{
      .global_init = symbol<decltype(CurlLibrary::global_init)>(handle, "curl_global_init"),
      .easy_init = symbol<decltype(CurlLibrary::easy_init)>(handle, "curl_easy_init"),
      .easy_setopt = symbol<decltype(CurlLibrary::easy_setopt)>(handle, "curl_easy_setopt"),
      .easy_perform = symbol<decltype(CurlLibrary::easy_perform)>(handle, "curl_easy_perform"),
      .easy_getinfo = symbol<decltype(CurlLibrary::easy_getinfo)>(handle, "curl_easy_getinfo"),
      .easy_cleanup = symbol<decltype(CurlLibrary::easy_cleanup)>(handle, "curl_easy_cleanup"),
      .easy_strerror = symbol<decltype(CurlLibrary::easy_strerror)>(handle, "curl_easy_strerror"),
      .slist_append = symbol<decltype(CurlLibrary::slist_append)>(handle, "curl_slist_append"),
      .slist_free_all =
          symbol<decltype(CurlLibrary::slist_free_all)>(handle, "curl_slist_free_all"),
  };
  const bool complete = lib.global_init && lib.easy_init && lib.easy_setopt && lib.easy_perform &&
                        lib.easy_getinfo && lib.easy_cleanup && lib.easy_strerror &&
                        lib.slist_append && lib.slist_free_all;
  if (!complete) {
    // Closing is right only on this path, where the table is dropped; a table that is returned
    // points into the open library.
    dlclose(handle);
    return std::nullopt;
  }
  return lib;
}

const CurlLibrary* curl_library() {
  // A static local is initialised once even when threads race, and the others wait for it. The
  // empty optional of a failure is kept as well, so loading is not tried again.
  static const std::optional<CurlLibrary> lib = []() -> std::optional<CurlLibrary> {
    std::optional<CurlLibrary> loaded = load_curl_library("libcurl.so.4");
    // global_init has to succeed before the other functions are used, so the table is not given
    // out without it.
    if (!loaded || loaded->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return loaded;
  }();
  return lib ? &*lib : nullptr;
}

}  // namespace korvani
