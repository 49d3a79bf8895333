// The sample promotion server on the loopback address for one test: started on a free port, stopped when
// the object goes (and by itself after its lifetime in any case).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/common/RunZorvex.h"
#include "tests/common/Spawn.h"

namespace zx::test {

class PromoServer {
  public:
    // `delay`: seconds every answer waits before it starts, a slow network.
    explicit PromoServer(const TempDir& dir, double lifetime = 60, double delay = 0)
        : log_(dir.File("server.log")) {
        std::string portFile = dir.File("server.port");
        std::string life = std::to_string(lifetime);
        pid_ = Spawn({PROMOSERVER_BIN, "--port", "0", "--port-file", portFile, "--log", log_, "--lifetime",
                      life, "--delay", std::to_string(delay)});
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            std::string text = ReadFile(portFile);
            port_ = text.empty() ? 0 : std::stoi(text);
        }
    }
    ~PromoServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    int Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // One line per request served so far: "GET /path?query STATUS".
    std::string Log() const { return ReadFile(log_); }
    void ClearLog() const { WriteFile(log_, ""); }

  private:
    std::string log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace zx::test
