#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "core/Log.h"

namespace zx {
namespace {

template <class Function>
bool Bind(void* handle, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(handle, name));
    return slot != nullptr;
}

const CurlLibrary* Open() {
    static CurlLibrary library;
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        Log::Error(std::string("no web requests: ") + (why ? why : "libcurl.so.4 not found"));
        return nullptr;
    }
    CurlLibrary& l = library;
    bool bound = Bind(handle, "curl_global_init", l.global_init) &&
                 Bind(handle, "curl_easy_init", l.easy_init) &&
                 Bind(handle, "curl_easy_setopt", l.easy_setopt) &&
                 Bind(handle, "curl_easy_perform", l.easy_perform) &&
                 Bind(handle, "curl_easy_getinfo", l.easy_getinfo) &&
                 Bind(handle, "curl_easy_cleanup", l.easy_cleanup) &&
                 Bind(handle, "curl_easy_strerror", l.easy_strerror) && Bind(handle, "curl_free", l.free) &&
                 Bind(handle, "curl_url", l.url) && Bind(handle, "curl_url_set", l.url_set) &&
                 Bind(handle, "curl_url_get", l.url_get) && Bind(handle, "curl_url_cleanup", l.url_cleanup) &&
                 Bind(handle, "curl_multi_init", l.multi_init) &&
                 Bind(handle, "curl_multi_add_handle", l.multi_add_handle) &&
                 Bind(handle, "curl_multi_perform", l.multi_perform) &&
                 Bind(handle, "curl_multi_poll", l.multi_poll) &&
                 Bind(handle, "curl_multi_info_read", l.multi_info_read) &&
                 Bind(handle, "curl_multi_remove_handle", l.multi_remove_handle) &&
                 Bind(handle, "curl_multi_cleanup", l.multi_cleanup);
    if (!bound) {
        Log::Error("no web requests: libcurl.so.4 lacks a function this build uses");
        return nullptr;
    }
    if (l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("no web requests: libcurl did not start");
        return nullptr;
    }
    return &library;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    static std::once_flag once;
    static const CurlLibrary* library = nullptr;
    std::call_once(once, [] { library = Open(); });
    return library;
}

}  // namespace zx
