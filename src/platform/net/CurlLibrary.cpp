/*
 * Loads libcurl at run time into one static table of function pointers and starts it, so that
 * callers reach curl only through the table. Get runs Open once and keeps the result, including a
 * null, so a failed load is not tried again.
 */
#include "platform/net/CurlLibrary.h"

#include "core/Log.h"
#include "platform/SharedLibrary.h"

namespace zx {
namespace {

const CurlLibrary* Open() {
    static CurlLibrary l;
    SharedLibrary so("libcurl.so.4");
    so.Bind("curl_global_init", l.global_init);
    so.Bind("curl_easy_init", l.easy_init);
    so.Bind("curl_easy_setopt", l.easy_setopt);
    so.Bind("curl_easy_perform", l.easy_perform);
    so.Bind("curl_easy_getinfo", l.easy_getinfo);
    so.Bind("curl_easy_cleanup", l.easy_cleanup);
    so.Bind("curl_easy_strerror", l.easy_strerror);
    so.Bind("curl_free", l.free);
    so.Bind("curl_url", l.url);
    so.Bind("curl_url_set", l.url_set);
    so.Bind("curl_url_get", l.url_get);
    so.Bind("curl_url_cleanup", l.url_cleanup);
    so.Bind("curl_multi_init", l.multi_init);
    so.Bind("curl_multi_add_handle", l.multi_add_handle);
    so.Bind("curl_multi_perform", l.multi_perform);
    so.Bind("curl_multi_poll", l.multi_poll);
    so.Bind("curl_multi_info_read", l.multi_info_read);
    so.Bind("curl_multi_remove_handle", l.multi_remove_handle);
    so.Bind("curl_multi_cleanup", l.multi_cleanup);
    // Must come before global_init, whose pointer is not known to be set until the binding has
    // succeeded.
    if (!so.Ok()) {
        Log::Error("no web requests: " + so.Error());
        return nullptr;
    }
    // Done inside the one-time Open, so libcurl's global set-up is finished before another thread
    // can get the table and make a request.
    if (l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Error("no web requests: libcurl did not start");
        return nullptr;
    }
    return &l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // A function-local static starts once, whichever thread asks first.
    static const CurlLibrary* library = Open();
    return library;
}

}  // namespace zx
