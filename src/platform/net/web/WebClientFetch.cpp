// The web client in a browser: requests go through the page's fetch, which answers on the page's main
// thread between frames, so replies reach the game on the main loop as the desktop client's do. The browser
// verifies certificates; redirects are refused as on the desktop, and a body is read as it streams in and
// dropped, with the transfer, as soon as it passes its cap, so an endless answer cannot fill the page.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "engine/scene/MainLoop.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/WebClient.h"

namespace zx {
namespace {

// The owner is only compared with the client being destroyed and is not dereferenced.
struct Transfer {
    const WebClient* owner;
    std::function<void(const WebResponse&)> done;
};

// The transfers in flight by id; a client that goes away takes its own out, and their answers are dropped.
std::map<int, Transfer>& Transfers() {
    static std::map<int, Transfer> transfers;
    return transfers;
}

// One transfer in the page. The answer comes back through zorvex_fetch_done: the status (0 when none
// arrived), the header fields the browser lets the page see as "name: value" lines, the body when it was
// read, and the reason when the transfer failed; the texts and the body are handed over in the heap.
EM_JS(void, StartPageFetch, (int id, const char* url, int headOnly, int timeoutMs, double maxBytes), {
    Module.zorvexFetches = Module.zorvexFetches || {};
    const controller = new AbortController();
    Module.zorvexFetches[id] = controller;
    let timedOut = false;
    const timer = setTimeout(
        function() {
            // Set before the abort, because the rejection it causes looks the same as any other
            // abort to the catch handler.
            timedOut = true;
            controller.abort();
        },
        timeoutMs);
    const text = function(value) {
        // One byte more for the closing zero. zorvex_fetch_done frees the block.
        const size = lengthBytesUTF8(value) + 1;
        const pointer = _malloc(size);
        stringToUTF8(value, pointer, size);
        return pointer;
    };
    let status = 0;
    let headers = "";
    const finish = function(body, error) {
        clearTimeout(timer);
        // Stops a body still on its way, as after a HEAD request, an error status or a passed cap;
        // after a complete read it has no effect.
        controller.abort();
        // The entry is gone once the transfer was answered or its client went away, so the C++
        // side is called at most once for an id.
        if (!Module.zorvexFetches[id]) {
            return;
        }
        delete Module.zorvexFetches[id];
        let pointer = 0;
        let length = 0;
        if (body && body.length) {
            pointer = _malloc(body.length);
            if (pointer) {
                // The heap view is used only after the allocation, since growing the memory
                // replaces the view.
                HEAPU8.set(body, pointer);
                length = body.length;
            } else {
                error = 'no memory for the response';
            }
        }
        // An empty error text goes over as null, which leaves the verdict to the status: a 404
        // arrives without an error and becomes "HTTP status 404" there.
        _zorvex_fetch_done(id, status, text(headers), pointer, length, error ? text(error) : 0);
    };
    const tooLarge = 'response larger than ' + maxBytes + ' bytes';
    const read = async function(response) {
        // Kept outside this function, so a transfer that breaks off in the body still reports its
        // status.
        status = response.status;
        // Character codes 13 and 10 end each line with CR LF; ParseHeaders splits at the LF.
        response.headers.forEach(
            function(value, name) { headers += name + ': ' + value + String.fromCharCode(13, 10); });
        if (headOnly || status < 200 || status > 299) {
            finish(null, "");
            return;
        }
        // Refuses a declared size early. A missing header counts as 0, and a compressed body can
        // grow beyond its declared size, so the running total below is still needed.
        if (Number(response.headers.get('content-length') || 0) > maxBytes) {
            finish(null, tooLarge);
            return;
        }
        if (!response.body) {
            finish(new Uint8Array(0), "");
            return;
        }
        const reader = response.body.getReader();
        const chunks = [];
        let total = 0;
        for (;;) {
            const part = await reader.read();
            if (part.done) {
                break;
            }
            // With a cap of 100, chunks of 60 and 50 bytes bring the total to 110: the second is
            // not stored, and nothing of the body is handed over.
            total += part.value.length;
            if (total > maxBytes) {
                finish(null, tooLarge);
                return;
            }
            chunks.push(part.value);
        }
        // Joins the chunks in order: 60 bytes go to offset 0, and the next chunk starts at 60.
        const body = new Uint8Array(total);
        let at = 0;
        for (const chunk of chunks) {
            body.set(chunk, at);
            at += chunk.length;
        }
        finish(body, "");
    };
    fetch(UTF8ToString(url), {
        method : headOnly ? 'HEAD' : 'GET',
        redirect : 'error',
        cache : 'no-store',
        credentials : 'omit',
        signal : controller.signal
    })
        .then(read)
        .catch(function(error) {
            // Reached for network failures, refused redirects, aborts and errors thrown while
            // reading the body.
            finish(null, timedOut ? 'timed out' : 'the request failed (' + error.message + ')');
        });
});

EM_JS(void, AbortPageFetch, (int id), {
    const controller = Module.zorvexFetches && Module.zorvexFetches[id];
    if (controller) {
        // Removed before the abort, so when the abort rejects the fetch, finish finds no entry and
        // does not call back.
        delete Module.zorvexFetches[id];
        controller.abort();
    }
});

std::vector<HttpHeaders::Field> ParseHeaders(std::string_view rest) {
    std::vector<HttpHeaders::Field> fields;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        // The line keeps its line feed, and the last one may lack it. Each pass takes at least one
        // byte, so the loop ends: "a: 1\r\nb: 2" gives 6 bytes, then 4.
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        if (auto field = HttpHeaders::ParseLine(line)) {
            fields.push_back(std::move(*field));
        }
    }
    return fields;
}

// Takes both arguments by value, so the posted function owns them after the caller's frame is
// gone.
void Answer(std::function<void(const WebResponse&)> done, WebResponse response) {
    MainLoop::Post([done = std::move(done), response = std::move(response)] {
        if (done) {
            done(response);
        }
    });
}

}  // namespace
}  // namespace zx

// Called by the page's script with three heap blocks that this function owns. They are copied and
// freed before the id is looked up, so they are released even when the client has gone in the
// meantime.
extern "C" EMSCRIPTEN_KEEPALIVE void zorvex_fetch_done(int id, int status, char* headers, char* body,
                                                       double length, char* error) {
    zx::WebResponse response;
    response.status = status;
    response.headers = zx::ParseHeaders(headers ? std::string_view(headers) : std::string_view());
    // An error outranks the status: a 200 whose body passed the cap is still a failure.
    if (error) {
        response.error = error;
    } else if (status < 200 || status > 299) {
        response.error = "HTTP status " + std::to_string(status);
    } else {
        // An empty body arrives as a null pointer with length 0 and counts as a success.
        response.body.assign(body ? body : "", size_t(length));
        response.ok = true;
    }
    std::free(headers);
    std::free(body);
    std::free(error);
    auto& transfers = zx::Transfers();
    auto found = transfers.find(id);
    if (found == transfers.end()) {
        return;
    }
    // Moved out first, since erasing the entry destroys the callback stored in it.
    auto done = std::move(found->second.done);
    transfers.erase(found);
    zx::Answer(std::move(done), std::move(response));
}

namespace zx {
namespace {

// Needs "://" at schemeEnd and skips those three characters. The authority "me@localhost:8080"
// gives "localhost".
std::string HostOf(const std::string& url, size_t schemeEnd) {
    size_t start = schemeEnd + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (size_t at = authority.rfind('@'); at != std::string::npos) {
        authority = authority.substr(at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        // The brackets stay, as Allowed compares with them: "[::1]:8080" gives "[::1]". Without a
        // closing bracket npos + 1 wraps to 0, and the empty result is refused as no address.
        return authority.substr(0, authority.find(']') + 1);
    }
    return authority.substr(0, authority.find(':'));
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
    // Compared as written, so a scheme in capitals is refused.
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

// Waiting here would block the page's main thread, on which the answer has to arrive, so each call
// fails at once with status 0.
WebResponse WebClient::Fetch(const std::string&, double, size_t, const std::atomic<bool>*, bool) {
    WebResponse response;
    response.error = "a browser page cannot wait for a transfer";
    return response;
}

WebResponse WebClient::FetchToFile(const std::string& url, double timeoutSeconds, size_t limit,
                                   const std::string&, const std::atomic<bool>*) {
    // Returns that same failure; no file is written.
    return Fetch(url, timeoutSeconds, limit);
}

// The page's file system is in memory, so the body is written on the main loop once it has arrived.
void WebClient::Download(const std::string& url, double timeoutSeconds, size_t limit, const std::string& path,
                         std::function<void(const WebResponse&)> done) {
    // The limit is swapped in for this one call. Start hands it to the page before Get returns, so
    // restoring it below does not affect the transfer.
    size_t kept = maxBytes;
    maxBytes = limit;
    Get(url, timeoutSeconds, [path, done = std::move(done)](const WebResponse& response) {
        WebResponse result = response;
        if (result.ok) {
            // Written under a neighbouring name and renamed when complete, so a failed write does
            // not touch an existing file.
            std::string part = path + ".part";
            FILE* out = std::fopen(part.c_str(), "wb");
            bool written =
                out && std::fwrite(result.body.data(), 1, result.body.size(), out) == result.body.size();
            // fclose comes before the earlier result in the condition, so an opened file is closed
            // after a short write too.
            written = out && std::fclose(out) == 0 && written;
            if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
                std::remove(part.c_str());
                result.ok = false;
                result.error = "cannot write " + path;
            }
        }
        result.body.clear();
        if (done) {
            done(result);
        }
    });
    maxBytes = kept;
}

WebClient::~WebClient() {
    auto& transfers = Transfers();
    for (auto it = transfers.begin(); it != transfers.end();) {
        // The table is shared by all clients, so entries of other owners are stepped over.
        if (it->second.owner == this) {
            AbortPageFetch(it->first);
            it = transfers.erase(it);
        } else {
            ++it;
        }
    }
}

// There are no worker threads here to join.
void WebClient::JoinFinished() {}

void WebClient::Get(const std::string& url, double timeoutSeconds,
                    std::function<void(const WebResponse&)> done) {
    Start(url, timeoutSeconds, false, std::move(done));
}

void WebClient::Head(const std::string& url, double timeoutSeconds,
                     std::function<void(const WebResponse&)> done) {
    Start(url, timeoutSeconds, true, std::move(done));
}

void WebClient::Start(const std::string& url, double timeoutSeconds, bool headOnly,
                      std::function<void(const WebResponse&)> done) {
    MainLoop::EnsurePump();
    WebResponse refused;
    if (!Allowed(url, &refused.error)) {
        // A refusal also goes through the main loop, so the callback does not run inside the
        // caller's own call.
        Answer(std::move(done), std::move(refused));
        return;
    }
    // One counter serves all clients, because the table here and the one in the page are both
    // keyed by id alone.
    static int lastId = 0;
    const int id = ++lastId;
    // Registered before the page starts the request, so the answer finds its entry.
    Transfers().emplace(id, Transfer{this, std::move(done)});
    // The page copies the address into a script string during this call, so the pointer need not
    // outlive it.
    StartPageFetch(id, url.c_str(), headOnly ? 1 : 0, int(ClampTimeout(timeoutSeconds) * 1000),
                   double(maxBytes));
}

}  // namespace zx
