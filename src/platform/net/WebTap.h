// A seam in front of the web client: a session recorder sees every answer as the game gets it, and a replay
// answers requests itself from a recording instead of reaching the network.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/WebClient.h"

namespace zx {

class WebTap {
  public:
    virtual ~WebTap() = default;
    // Main thread, as request `id` starts (`file` is a download's target, else empty). True when the tap
    // answers it itself: no transfer is made and `done` is the tap's to call, or to drop.
    virtual bool Serve(uint64_t id, const std::string& url, const std::string& file,
                       std::function<void(const WebResponse&)> done) = 0;
    // Main thread, just before the game gets a real answer (a download's body is in `file` then).
    virtual void Answered(uint64_t id, const std::string& url, const std::string& file,
                          const WebResponse& response) = 0;

    static void Install(WebTap* tap);
    static WebTap* Installed();
    // Requests are numbered in the order the game starts them, from 1; a replay starts them in that order.
    static uint64_t NextRequestId();
    static void ResetRequestIds();
};

}  // namespace zx
