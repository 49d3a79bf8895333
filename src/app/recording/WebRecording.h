// Web answers in a recording: written as the game gets them while recording, and served back to the same
// requests (numbered in the order the game starts them) in the same frames on replay, without the network.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/WebTap.h"

namespace zx {

class SessionRecorder;

class WebAnswerRecorder : public WebTap {
  public:
    explicit WebAnswerRecorder(SessionRecorder& recorder) : recorder_(recorder) {}
    bool Serve(uint64_t, const std::string&, const std::string&,
               std::function<void(const WebResponse&)>) override {
        return false;
    }
    void Answered(uint64_t id, const std::string& url, const std::string& file,
                  const WebResponse& response) override;

  private:
    SessionRecorder& recorder_;
};

class WebAnswerReplay : public WebTap {
  public:
    bool Serve(uint64_t id, const std::string& url, const std::string& file,
               std::function<void(const WebResponse&)> done) override;
    void Answered(uint64_t, const std::string&, const std::string&, const WebResponse&) override {}

    // Hands a recorded answer (a `web-answer` line) to its request, on the main loop in the coming frame; an
    // answer that comes before its request waits for it.
    void Deliver(const nlohmann::json& answer);

    static WebAnswerReplay* Active();
    static void SetActive(WebAnswerReplay* replay);

  private:
    struct Request {
        std::string url;
        std::string file;
        std::function<void(const WebResponse&)> done;
    };
    void Answer(Request request, const nlohmann::json& answer);

    std::map<uint64_t, Request> waiting_;
    std::map<uint64_t, nlohmann::json> early_;
};

}  // namespace zx
