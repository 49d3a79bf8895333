#include "platform/net/WebClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/scene/MainLoop.h"
#include "platform/net/HttpHeaders.h"

namespace zx {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string* body;
    size_t maxBytes;
    bool overflow = false;
};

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
    return bytes;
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
    CURLU* parsed = curl_url();
    if (!parsed) {
        return refuse("out of memory");
    }
    char* scheme = nullptr;
    char* host = nullptr;
    bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
              curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
              curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    std::string schemeText = ok ? scheme : "";
    std::string hostText = ok ? host : "";
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    if (!ok) {
        return refuse("not an address");
    }
    if (schemeText == "https" || (schemeText == "http" && IsLocalHost(hostText))) {
        return true;
    }
    return refuse("only https addresses are fetched");
}

WebResponse WebClient::Fetch(const std::string& url, double timeoutSeconds, size_t maxBytes, bool headOnly) {
    WebResponse response;
    if (!Allowed(url, &response.error)) {
        return response;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "no transfer handle";
        return response;
    }
    Sink sink{&response.body, maxBytes};
    long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000) : 10000;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    HeaderSink headerSink{&response.headers};
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headerSink);
    if (headOnly) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    if (sink.overflow) {
        response.error = "response larger than " + std::to_string(maxBytes) + " bytes";
        response.body.clear();
    } else if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    return response;
}

WebClient::~WebClient() {
    for (auto& worker : workers_) {
        worker.thread.join();
    }
}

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
    MainLoop::EnsurePump();
    JoinFinished();
    auto finished = std::make_shared<bool>(false);
    size_t limit = maxBytes;
    // The finished flag is written by the main loop only, after the worker has posted its result.
    std::thread thread([url, timeoutSeconds, limit, headOnly, finished, done = std::move(done)]() mutable {
        WebResponse response = Fetch(url, timeoutSeconds, limit, headOnly);
        MainLoop::Post([finished, done = std::move(done), response = std::move(response)] {
            *finished = true;
            if (done) {
                done(response);
            }
        });
    });
    workers_.push_back({std::move(thread), finished});
}

}  // namespace zx
