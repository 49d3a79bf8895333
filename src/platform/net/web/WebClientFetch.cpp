// The web client in a browser: requests go through the browser's fetch, which answers on the page's main
// thread between frames, so replies reach the game on the main loop as the desktop client's do. The browser
// verifies certificates; redirects are refused as on the desktop.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/scene/MainLoop.h"
#include "platform/net/WebClient.h"

namespace zx {
namespace {

struct Pending {
    std::function<void(const WebResponse&)> done;
    size_t maxBytes;
};

std::string HostOf(const std::string& url, size_t schemeEnd) {
    size_t start = schemeEnd + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = authority.rfind('@'); at != std::string::npos) {
        authority = authority.substr(at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        return authority.substr(0, authority.find(']') + 1);
    }
    return authority.substr(0, authority.find(':'));
}

void Answer(emscripten_fetch_t* fetch, bool transferred) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    WebResponse response;
    response.status = fetch->status;
    if (!transferred) {
        response.error = fetch->statusText[0] ? fetch->statusText : "the request failed";
    } else if (fetch->numBytes > pending->maxBytes) {
        response.error = "response larger than " + std::to_string(pending->maxBytes) + " bytes";
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.body.assign(fetch->data, size_t(fetch->numBytes));
        response.ok = true;
    }
    auto done = std::move(pending->done);
    delete pending;
    emscripten_fetch_close(fetch);
    MainLoop::Post([done = std::move(done), response = std::move(response)] {
        if (done) {
            done(response);
        }
    });
}

}  // namespace

bool WebClient::Allowed(const std::string& url, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) {
            *reason = why;
        }
        return false;
    };
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) {
        return refuse("not an address");
    }
    std::string scheme = url.substr(0, schemeEnd);
    std::string host = HostOf(url, schemeEnd);
    if (host.empty()) {
        return refuse("not an address");
    }
    bool local = host == "localhost" || host == "127.0.0.1" || host == "[::1]";
    if (scheme == "https" || (scheme == "http" && local)) {
        return true;
    }
    return refuse("only https addresses are fetched");
}

WebResponse WebClient::Fetch(const std::string&, double, size_t) {
    WebResponse response;
    response.error = "a browser page cannot wait for a transfer";
    return response;
}

WebClient::~WebClient() = default;

void WebClient::JoinFinished() {}

void WebClient::Get(const std::string& url, double timeoutSeconds,
                    std::function<void(const WebResponse&)> done) {
    MainLoop::EnsurePump();
    WebResponse refused;
    if (!Allowed(url, &refused.error)) {
        MainLoop::Post([done = std::move(done), refused] {
            if (done) {
                done(refused);
            }
        });
        return;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = timeoutSeconds > 0 ? unsigned(timeoutSeconds * 1000) : 10000;
    attributes.userData = new Pending{std::move(done), maxBytes};
    attributes.onsuccess = [](emscripten_fetch_t* fetch) { Answer(fetch, true); };
    attributes.onerror = [](emscripten_fetch_t* fetch) { Answer(fetch, false); };
    emscripten_fetch(&attributes, url.c_str());
}

}  // namespace zx
