// Plain HTTPS GET requests on worker threads, answered on the main loop; always with a timeout.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace zx {

struct WebResponse {
    bool ok = false;  // transfer done with a 2xx status
    long status = 0;  // HTTP status, 0 when none arrived
    std::string body;
    std::string error;  // why it failed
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

    size_t maxBytes = 1 << 20;

    // Whether the address may be fetched at all; the reason when not.
    static bool Allowed(const std::string& url, std::string* reason = nullptr);
    // The transfer itself, on the calling thread; it stops early, failed, once abort is set.
    static WebResponse Fetch(const std::string& url, double timeoutSeconds, size_t maxBytes,
                             const std::atomic<bool>* abort = nullptr);

    // The timeout a transfer gets: kDefaultTimeout for one that is not a positive number, else the value
    // brought into [kMinTimeout, kMaxTimeout] (libcurl reads 0 ms as no timeout at all).
    static constexpr double kMinTimeout = 0.1;
    static constexpr double kMaxTimeout = 300;
    static constexpr double kDefaultTimeout = 10;
    static double ClampTimeout(double seconds);

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> done;
        std::shared_ptr<std::atomic<bool>> abort;
    };
    void JoinFinished();

    std::vector<Worker> workers_;
};

}  // namespace zx
