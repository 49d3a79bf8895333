/*
 * Runs web transfers on worker threads and hands their results to the main loop. Get, Head and
 * Download only describe a transfer; Run numbers it, offers it to the installed tap and otherwise
 * starts a thread that ends up in Fetch. Each worker shares two flags with its client: `abort`,
 * set by the destructor and polled during the transfer, and `done`, set on the main loop once the
 * answer arrives there and read by JoinFinished before it joins the thread. `workers_` itself is
 * touched by the starting thread and the destructor, never by a worker.
 */
#include "platform/net/WebClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/RegularFile.h"
#include "engine/scene/MainLoop.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/WebTap.h"

namespace zx {
namespace {

struct Sink {
    std::string* body;
    size_t maxBytes;
    bool overflow = false;
};

// Returning less than was offered makes libcurl end the transfer with a write error. With a limit
// of 1000 and 900 bytes held, a piece of 100 still fits and one of 101 is refused whole.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    if (sink->body->size() + bytes > sink->maxBytes) {
        sink->overflow = true;
        return 0;
    }
    sink->body->append(data, bytes);
    return bytes;
}

// Header fields past this many bytes are dropped, so a hostile server cannot grow them without bound.
constexpr size_t kMaxHeaderBytes = 64 * 1024;

struct HeaderSink {
    std::vector<std::pair<std::string, std::string>>* headers;
    size_t bytes = 0;
};

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<HeaderSink*>(user);
    size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Each response (an interim 100 Continue included) starts with its status line; keep the last one's.
    if (line.starts_with("HTTP/")) {
        sink->headers->clear();
        sink->bytes = 0;
    } else if (sink->bytes + bytes <= kMaxHeaderBytes) {
        sink->bytes += bytes;
        if (auto field = HttpHeaders::ParseLine(line)) {
            sink->headers->push_back(std::move(*field));
        }
    }
    // The full size is returned even for a dropped line, as a smaller number would fail the
    // transfer.
    return bytes;
}

// How often a waiting transfer looks at its abort flag: the longest a shutdown waits for it.
constexpr int kAbortPollMs = 20;

// Runs one transfer on its own multi handle, so that the wait can be cut short by the abort flag.
CURLcode Perform(const CurlLibrary& lib, CURL* curl, const std::atomic<bool>* abort) {
    CURLM* multi = lib.multi_init();
    if (!multi) {
        return CURLE_OUT_OF_MEMORY;
    }
    lib.multi_add_handle(multi, curl);
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0) {
        if (abort && abort->load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (lib.multi_perform(multi, &running) != CURLM_OK ||
            (running > 0 && lib.multi_poll(multi, nullptr, 0, kAbortPollMs, nullptr) != CURLM_OK)) {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    int queued = 0;
    // The loop's calls report only on the multi handle; the transfer's own outcome, such as a
    // timeout or a failed connection, comes from this queue.
    while (CURLMsg* message = lib.multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            result = message->data.result;
        }
    }
    // The easy handle stays the caller's: Fetch still reads the status from it.
    lib.multi_remove_handle(multi, curl);
    lib.multi_cleanup(multi);
    return result;
}

bool IsLocalHost(const std::string& host) {
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

}  // namespace

bool WebClient::Allowed(const std::string& url, std::string* reason) {
    auto refuse = [&](const char* why) {
        if (reason) {
            *reason = why;
        }
        return false;
    };
    const CurlLibrary* curl = CurlLibrary::Get();
    if (!curl) {
        return refuse("no web library");
    }
    CURLU* parsed = curl->url();
    if (!parsed) {
        return refuse("out of memory");
    }
    char* scheme = nullptr;
    char* host = nullptr;
    // The chain stops at the first failure, so `scheme` or `host` may still be null below;
    // curl_free accepts null. The texts are copied before the libcurl strings are freed.
    bool ok = curl->url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
              curl->url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl->url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    std::string schemeText = ok ? scheme : "";
    std::string hostText = ok ? host : "";
    curl->free(scheme);
    curl->free(host);
    curl->url_cleanup(parsed);
    if (!ok) {
        return refuse("not an address");
    }
    if (schemeText == "https" || (schemeText == "http" && IsLocalHost(hostText))) {
        return true;
    }
    return refuse("only https addresses are fetched");
}

WebResponse WebClient::Fetch(const std::string& url, double timeoutSeconds, size_t maxBytes,
                             const std::atomic<bool>* abort, bool headOnly) {
    WebResponse response;
    if (!Allowed(url, &response.error)) {
        return response;
    }
    const CurlLibrary* lib = CurlLibrary::Get();
    CURL* curl = lib ? lib->easy_init() : nullptr;
    if (!curl) {
        response.error = "no transfer handle";
        return response;
    }
    Sink sink{&response.body, maxBytes};
    // 0.5 s becomes 500 ms, 0.02 s is raised to 100 ms, and 0 or NaN gets the default 10000 ms.
    long timeoutMs = std::lround(ClampTimeout(timeoutSeconds) * 1000);
    lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect would lead to an address Allowed has not seen. A 302 thus ends as the error "HTTP
    // status 302", its header fields still in the response.
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    HeaderSink headerSink{&response.headers};
    lib->easy_setopt(curl, CURLOPT_HEADERFUNCTION, WriteHeader);
    lib->easy_setopt(curl, CURLOPT_HEADERDATA, &headerSink);
    if (headOnly) {
        lib->easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    CURLcode code = Perform(*lib, curl, abort);
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    lib->easy_cleanup(curl);
    // Overflow is tested first because it also shows up as a write error in `code`, whose text
    // would hide the real reason. A 404 keeps its body but leaves `ok` false.
    if (sink.overflow) {
        response.error = "response larger than " + std::to_string(maxBytes) + " bytes";
        response.body.clear();
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "aborted at shutdown";
    } else if (code != CURLE_OK) {
        response.error = lib->easy_strerror(code);
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    return response;
}

WebClient::~WebClient() {
    // All flags are set before the first join, so the workers wind down at the same time and the
    // waits do not add up.
    for (auto& worker : workers_) {
        worker.abort->store(true);
    }
    for (auto& worker : workers_) {
        worker.thread.join();
    }
}

// `done` is a plain bool because only the main loop's thread reads and writes it. It turns true
// after the worker has posted its answer, so the join has next to nothing to wait for.
void WebClient::JoinFinished() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!*worker.done) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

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
    // Copied now, so the worker does not read the client and a later change of `maxBytes` affects
    // only later requests.
    size_t limit = maxBytes;
    Run(
        url, "",
        [url, timeoutSeconds, limit, headOnly](const std::atomic<bool>* abort) {
            return Fetch(url, timeoutSeconds, limit, abort, headOnly);
        },
        std::move(done));
}

WebResponse WebClient::FetchToFile(const std::string& url, double timeoutSeconds, size_t maxBytes,
                                   const std::string& path, const std::atomic<bool>* abort) {
    WebResponse response = Fetch(url, timeoutSeconds, maxBytes, abort);
    if (!response.ok) {
        return response;
    }
    // Beside the target, so that the rename stays within one file system and replaces an existing
    // file in one step.
    std::string part = path + ".part";
    // Made new, never written through a link planted under the passing name.
    std::remove(part.c_str());
    std::string problem;
    int fd = OpenRegularFile(part, O_WRONLY | O_CREAT | O_EXCL, problem);
    FILE* out = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !out) {
        close(fd);
    }
    bool written =
        out && std::fwrite(response.body.data(), 1, response.body.size(), out) == response.body.size();
    // fflush hands the buffered bytes to the kernel before fsync sends them to disk. `written`
    // comes last here and in the next test, so that a short write cannot skip the fclose.
    written = out && std::fflush(out) == 0 && fsync(fileno(out)) == 0 && written;
    if (out) {
        written = std::fclose(out) == 0 && written;
    }
    if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        response.ok = false;
        response.error = "cannot write " + path;
    }
    response.body.clear();
    return response;
}

void WebClient::Download(const std::string& url, double timeoutSeconds, size_t limit, const std::string& path,
                         std::function<void(const WebResponse&)> done) {
    Run(
        url, path,
        [url, timeoutSeconds, limit, path](const std::atomic<bool>* abort) {
            return FetchToFile(url, timeoutSeconds, limit, path, abort);
        },
        std::move(done));
}

void WebClient::Run(const std::string& url, const std::string& file,
                    std::function<WebResponse(const std::atomic<bool>*)> transfer,
                    std::function<void(const WebResponse&)> done) {
    MainLoop::EnsurePump();
    // Taken before the tap is asked, so a request's number does not depend on whether a tap serves
    // it.
    uint64_t id = WebTap::NextRequestId();
    if (WebTap* tap = WebTap::Installed()) {
        std::weak_ptr<bool> alive = alive_;
        // `done` is copied, not moved: when Serve declines, the worker below still needs it.
        auto answer = [alive, done](const WebResponse& response) {
            if (alive.lock() && done) {
                done(response);
            }
        };
        if (tap->Serve(id, url, file, std::move(answer))) {
            return;
        }
    }
    JoinFinished();
    auto finished = std::make_shared<bool>(false);
    auto abort = std::make_shared<std::atomic<bool>>(false);
    // The finished flag is written by the main loop only, after the worker has posted its result.
    std::thread thread(
        [transfer = std::move(transfer), finished, abort, done = std::move(done), id, url, file]() mutable {
            WebResponse response = transfer(abort.get());
            // An aborted client is being destroyed: nobody waits for the answer.
            if (abort->load()) {
                return;
            }
            // The tap is looked up again here, as it may have changed during the transfer.
            // `finished` is set before `done` runs, so a request started from `done` can already
            // join this worker.
            MainLoop::Post([finished, done = std::move(done), response = std::move(response), id, url, file] {
                *finished = true;
                if (WebTap* tap = WebTap::Installed()) {
                    tap->Answered(id, url, file, response);
                }
                if (done) {
                    done(response);
                }
            });
        });
    workers_.push_back({std::move(thread), finished, abort});
}

}  // namespace zx
