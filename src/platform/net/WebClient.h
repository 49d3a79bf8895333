// Plain HTTPS GET and HEAD requests on worker threads, answered on the main loop; always with a timeout.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/HttpHeaders.h"

namespace zx {

struct WebResponse {
    bool ok = false;  // transfer done with a 2xx status
    long status = 0;  // HTTP status, 0 when none arrived
    std::string body;
    std::string error;  // why it failed
    // The final response's header fields in arrival order, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;

    // The first field of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const {
        return HttpHeaders::Find(headers, name);
    }
};

class WebClient {
  public:
    WebClient() = default;
    // Aborts the requests still running (their answers are dropped) and waits for their threads, which end
    // within a few milliseconds.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Main thread. Only https is fetched (certificates verified), except plain http to this machine for
    // local test servers. Redirects are not followed. `done` runs on the main loop.
    void Get(const std::string& url, double timeoutSeconds, std::function<void(const WebResponse&)> done);
    // The same for a HEAD request: status and header fields only.
    void Head(const std::string& url, double timeoutSeconds, std::function<void(const WebResponse&)> done);

    // Main thread. The body goes to `path` + ".part" on the worker, is flushed to disk and only then renamed
    // to `path`; a failed or oversized transfer leaves no file. `maxBytes` caps this transfer alone.
    void Download(const std::string& url, double timeoutSeconds, size_t maxBytes, const std::string& path,
                  std::function<void(const WebResponse&)> done);

    size_t maxBytes = 1 << 20;

    // Whether the address may be fetched at all; the reason when not.
    static bool Allowed(const std::string& url, std::string* reason = nullptr);
    // The transfer itself, on the calling thread (a HEAD request with headOnly); it stops early, failed, once
    // abort is set.
    static WebResponse Fetch(const std::string& url, double timeoutSeconds, size_t maxBytes,
                             const std::atomic<bool>* abort = nullptr, bool headOnly = false);

    // The timeout a transfer gets: kDefaultTimeout for one that is not a positive number, else the value
    // brought into [kMinTimeout, kMaxTimeout] (libcurl reads 0 ms as no timeout at all).
    static constexpr double kMinTimeout = 0.1;
    static constexpr double kMaxTimeout = 300;
    static constexpr double kDefaultTimeout = 10;
    static double ClampTimeout(double seconds) {
        return seconds > 0 ? std::clamp(seconds, kMinTimeout, kMaxTimeout) : kDefaultTimeout;
    }
    static WebResponse FetchToFile(const std::string& url, double timeoutSeconds, size_t maxBytes,
                                   const std::string& path, const std::atomic<bool>* abort = nullptr);

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> done;
        std::shared_ptr<std::atomic<bool>> abort;
    };
    void JoinFinished();
    // `url` and `file` (a download's target) name the request to a tap in front of the client.
    void Run(const std::string& url, const std::string& file,
             std::function<WebResponse(const std::atomic<bool>*)> transfer,
             std::function<void(const WebResponse&)> done);
    void Start(const std::string& url, double timeoutSeconds, bool headOnly,
               std::function<void(const WebResponse&)> done);

    std::vector<Worker> workers_;
    // Read by answers a tap holds: an answer for a client that is gone is dropped, as an aborted one is.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zx
