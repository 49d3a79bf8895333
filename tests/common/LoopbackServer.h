// A cpp-httplib server on 127.0.0.1 serving on a thread of its own, for tests of web requests: routes are
// added as on httplib::Server, then Start() binds a free port and returns once it is listening.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace zx::test {

class LoopbackServer : public httplib::Server {
  public:
    LoopbackServer() = default;
    ~LoopbackServer() override { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The port it listens on.
    int Start() {
        port_ = bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { listen_after_bind(); });
        while (!is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return port_;
    }
    // Stops serving and waits for the thread; a handler still blocked must be released first.
    void Stop() {
        if (thread_.joinable()) {
            stop();
            thread_.join();
        }
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    std::thread thread_;
    int port_ = 0;
};

}  // namespace zx::test
