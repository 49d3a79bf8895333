/*
 * Writes web answers into the session recording and, on replay, matches recorded answers to the
 * game's requests by their number. Serve and Deliver may come in either order for one number:
 * whichever is first waits in its map, and the second takes it out and calls Answer. Answer
 * rebuilds the response and posts the callback to the main loop.
 */
#include "app/recording/WebRecording.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/recording/Base64.h"
#include "app/recording/SessionRecorder.h"
#include "core/Log.h"
#include "engine/scene/MainLoop.h"

namespace zx {
namespace {

// Not owned: the replay set here must outlive its use through Active.
WebAnswerReplay* activeReplay = nullptr;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// As the client leaves a download: whole under its name, or no file at all.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    std::string part = path + ".part";
    FILE* out = std::fopen(part.c_str(), "wb");
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) {
        // fclose comes first in the condition, so the file is closed even after a failed write,
        // and an error in its last flush counts as a failure too.
        written = std::fclose(out) == 0 && written;
    }
    if (!written || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

// The line a recording holds for one answer.
nlohmann::json WebAnswerJson(uint64_t id, const std::string& url, const std::string& file,
                             const WebResponse& response) {
    // An array of pairs keeps the order of the headers and repeated names, which an object would
    // lose.
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : response.headers) {
        headers.push_back({name, value});
    }
    // A finished download has its bytes in the file, which must still be there when the answer is
    // noted. Base64 lets any bytes travel inside JSON.
    std::string body = !file.empty() && response.ok ? ReadWhole(file) : response.body;
    return {{"id", id},
            {"url", url},
            {"download", !file.empty()},
            {"ok", response.ok},
            {"status", response.status},
            {"error", response.error},
            {"headers", headers},
            {"body", Base64::Encode(body)}};
}

}  // namespace

void WebAnswerRecorder::Answered(uint64_t id, const std::string& url, const std::string& file,
                                 const WebResponse& response) {
    recorder_.Note("web-answer " + OneLineJson(WebAnswerJson(id, url, file, response)));
}

WebAnswerReplay* WebAnswerReplay::Active() {
    return activeReplay;
}

void WebAnswerReplay::SetActive(WebAnswerReplay* replay) {
    activeReplay = replay;
}

bool WebAnswerReplay::Serve(uint64_t id, const std::string& url, const std::string& file,
                            std::function<void(const WebResponse&)> done) {
    Request request{url, file, std::move(done)};
    if (auto early = early_.find(id); early != early_.end()) {
        // Moved out before the erase, which destroys the stored answer.
        nlohmann::json answer = std::move(early->second);
        early_.erase(early);
        Answer(std::move(request), answer);
    } else {
        waiting_[id] = std::move(request);
    }
    return true;
}

void WebAnswerReplay::Deliver(const nlohmann::json& answer) {
    // A replay recorded in turn keeps the answers it was given.
    if (SessionRecorder* recorder = SessionRecorder::Active()) {
        recorder->Note("web-answer " + OneLineJson(answer));
    }
    uint64_t id = answer.value("id", uint64_t(0));
    auto request = waiting_.find(id);
    if (request == waiting_.end()) {
        // A second answer with the same number replaces one still waiting here.
        early_[id] = answer;
        return;
    }
    Request taken = std::move(request->second);
    waiting_.erase(request);
    Answer(std::move(taken), answer);
}

void WebAnswerReplay::Answer(Request request, const nlohmann::json& answer) {
    std::string url = answer.value("url", "");
    // A different address is only logged; the answer still goes to the request with its number.
    if (url != request.url) {
        Log::Error("replay: web request " + std::to_string(answer.value("id", 0)) + " is for " + request.url +
                   ", the recording answered " + url);
    }
    WebResponse response;
    response.ok = answer.value("ok", false);
    response.status = answer.value("status", 0L);
    response.error = answer.value("error", "");
    for (const auto& header : answer.value("headers", nlohmann::json::array())) {
        if (header.is_array() && header.size() == 2 && header[0].is_string() && header[1].is_string()) {
            response.headers.emplace_back(header[0].get<std::string>(), header[1].get<std::string>());
        }
    }
    // A body that cannot be decoded counts as empty.
    std::string body = Base64::Decode(answer.value("body", "")).value_or("");
    if (!request.file.empty()) {
        // A download gets its bytes through the file and leaves the body empty; a failed write
        // turns the recorded success into an error.
        if (response.ok && !WriteWhole(request.file, body)) {
            response.ok = false;
            response.error = "cannot write " + request.file;
        }
    } else {
        response.body = std::move(body);
    }
    // Posted rather than called, so the callback doesn't run inside Serve while the game is still
    // starting the request.
    MainLoop::Post([done = std::move(request.done), response = std::move(response)] { done(response); });
}

}  // namespace zx
