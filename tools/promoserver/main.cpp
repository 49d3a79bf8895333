// promoserver: a local promotion server for trying the cross-promotion as a new player would. Serves the
// sample sheet and the pictures and videos it makes at start, on 127.0.0.1 only, and stops by itself.
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "MediaMaker.h"
#include "SampleCatalogue.h"

namespace {

using namespace promo;

// One answer's content type and body. The type is stated, not worked out from the bytes, which
// lets an HTML page go out as a video.
struct Media {
    std::string type;
    std::string bytes;
};

// Makes the ordinary media before the server listens, keyed by the file name in their address.
// Nothing changes the map afterwards, so request threads read it without a lock.
std::map<std::string, Media> MakeMedia() {
    std::map<std::string, Media> media;
    for (const SampleGame& game : SampleGames()) {
        std::string id = game.package.substr(game.package.rfind('.') + 1);
        media[id + "-icon.png"] = {"image/png", MakePicture(128, 128, game.colour)};
        std::string why;
        if (game.hasFull) {
            media[id + "-full.png"] = {"image/png", MakePicture(540, 960, game.colour)};
            std::string video = MakeVideo(270, 480, 2, 15, game.colour, &why);
            media[id + "-full.mp4"] = {"video/mp4", video};
            // Keeps the first six tenths of the bytes. The muxer writes an MP4's index at the end
            // by default, so the cut file has lost it.
            media[id + "-full-cut.mp4"] = {"video/mp4", video.substr(0, video.size() * 6 / 10)};
            media[id + "-full-page.mp4"] = {"video/mp4", "<html><body>Quota exceeded</body></html>"};
        }
        if (game.hasVideo) {
            std::string video = MakeVideo(160, 160, 2, 15, game.colour, &why);
            media[id + "-small.mp4"] = {"video/mp4", video};
            media[id + "-small-cut.mp4"] = {"video/mp4", video.substr(0, video.size() * 6 / 10)};
            media[id + "-small-page.mp4"] = {"video/mp4", "<html><body>Quota exceeded</body></html>"};
        }
        // A failed video is reported but does not stop the server; its name stays in the map with
        // an empty body.
        if (!why.empty()) {
            std::cerr << "promoserver: " << why << "\n";
        }
    }
    return media;
}

// Media that take seconds to make: begun when the sheet naming them (or the media itself) is first asked
// for, on a thread of their own, so other requests are never held up by them.
class LargeMedia {
  public:
    // The media's name for a file name, or empty when it is not one of them ("big-N.png" all share one).
    static std::string Canonical(const std::string& name) {
        // "big-" and ".png" make eight characters, so a longer name has something between them:
        // big-7.png is taken, big-.png is not.
        if (name.rfind("big-", 0) == 0 && name.size() > 8 && name.ends_with(".png")) {
            return "big.png";
        }
        for (const char* large : {"uhd.mp4", "huge.mp4", "late.mp4"}) {
            if (name == large) {
                return name;
            }
        }
        return "";
    }

    // The names a sheet key's media need.
    void BeginForSheet(const std::string& key) {
        if (key == "uhdvideo" || key == "hugevideo" || key == "latevideo") {
            // Follows SheetCsv's rule for the name, so hugevideo starts huge.mp4. The returned
            // future can be dropped: made_ holds another copy, so dropping this one does not wait
            // for the work.
            Begin(key.substr(0, key.size() - 5) + ".mp4");
        } else if (key == "manypictures") {
            Begin("big.png");
        }
    }

    // Starts the work at most once for each name. The lock covers the lookup and the insertion, so
    // requests arriving together share one future, and waiting on it happens outside the lock.
    std::shared_future<Media> Begin(const std::string& name) {
        std::lock_guard<std::mutex> hold(lock_);
        auto found = made_.find(name);
        if (found == made_.end()) {
            // launch::async starts a thread now; the default policy could put the work off until
            // the first get(). The name is captured by value because the caller's string may be
            // gone before the thread reads it.
            found = made_.emplace(name, std::async(std::launch::async, [name] { return Make(name); }).share())
                        .first;
        }
        return found->second;
    }

  private:
    static Media Make(const std::string& name) {
        if (name == "big.png") {
            return {"image/png", MakePicture(2048, 2048, {200, 90, 60})};
        }
        std::string why;
        // A name other than the first two gets the late video, whose last argument starts its
        // timestamps at 100 s; callers pass only names that Canonical or BeginForSheet gives.
        std::string video = name == "uhd.mp4"    ? MakeVideo(3840, 2160, 1, 30, {60, 140, 230}, &why)
                            : name == "huge.mp4" ? MakeVideo(8000, 8000, 0.2, 10, {60, 140, 230}, &why)
                                                 : MakeVideo(270, 480, 4, 15, {60, 140, 230}, &why, 100);
        // The empty result is kept like a good one, so a failed video is not tried again.
        if (video.empty()) {
            std::cerr << "promoserver: " << name << ": " << why << "\n";
        }
        return {"video/mp4", video};
    }

    std::mutex lock_;
    // Entries stay for the whole run. Destroying the last future of a std::async task waits for
    // it, so the program cannot end in the middle of making one.
    std::map<std::string, std::shared_future<Media>> made_;
};

// 50 MiB, or 52,428,800 bytes, which is 800 of the 64 KiB chunks sent below.
constexpr size_t kHugeBytes = 50u << 20;
constexpr int kDripSeconds = 120;

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves a sample promotion sheet with pictures and videos on 127.0.0.1."};
    int port = 8765;
    std::string portFile;
    std::string logFile;
    double lifetime = 600;
    app.add_option("--port", port, "port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
    app.add_option("--port-file", portFile, "write the port here once listening");
    app.add_option("--log", logFile, "append one line per request here");
    app.add_option("--lifetime", lifetime, "seconds before the server stops by itself")
        ->check(CLI::Range(1.0, 86400.0));
    double delay = 0;
    app.add_option("--delay", delay, "seconds every answer waits before it starts (a slow network)")
        ->check(CLI::Range(0.0, 60.0));
    CLI11_PARSE(app, argc, argv);

    // Done before the port is bound, so a client that can connect finds these media ready.
    std::map<std::string, Media> media = MakeMedia();
    httplib::Server server;
    // Lets the long streaming answers end early once the lifetime is over; atomic because they
    // read it on other threads.
    std::atomic<bool> running{true};
    std::mutex logLock;
    std::ofstream log;
    if (!logFile.empty()) {
        log.open(logFile, std::ios::app);
    }
    server.set_logger([&](const httplib::Request& request, const httplib::Response& response) {
        // Requests are served on several threads, and the lock keeps their lines whole.
        std::lock_guard<std::mutex> lock(logLock);
        if (log) {
            std::string query;
            for (const auto& [key, value] : request.params) {
                query += (query.empty() ? "?" : "&") + key + "=" + value;
            }
            // The query is rebuilt from the parsed parameters, so its order and escaping may
            // differ from what was sent. endl flushes each line, so the log can be read while the
            // server runs.
            log << request.method << " " << request.path << query << " " << response.status << std::endl;
        }
    });

    // The browser build fetches from another origin; without this it may not read any answer.
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    // Empty until the port is bound, since port 0 is settled only then. The handlers hold it by
    // reference and run only after it has been filled in.
    std::string base;
    LargeMedia largeMedia;
    if (delay > 0) {
        server.set_pre_routing_handler([delay](const httplib::Request&, httplib::Response&) {
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            // Unhandled passes the request on to its normal route once the wait is over.
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    server.Get("/spreadsheet/ccc", [&](const httplib::Request& request, httplib::Response& response) {
        std::string key = request.get_param_value("key");
        // Begun before the sheet is sent, so the work is already under way when the client asks
        // for the media.
        largeMedia.BeginForSheet(key);
        if (key == "redirect") {
            response.set_redirect(base + "/spreadsheet/ccc?key=catalogue&gid=0");
        } else if (key == "huge") {
            // The provider is called again and again with the number of bytes sent so far, until
            // done() ends the body.
            response.set_chunked_content_provider("text/csv",
                                                  [&running](size_t offset, httplib::DataSink& sink) {
                                                      static const std::string chunk(64 * 1024, 'x');
                                                      if (!running || offset >= kHugeBytes) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        } else if (key == "drip") {
            response.set_chunked_content_provider(
                "text/csv", [&running](size_t offset, httplib::DataSink& sink) {
                    // Each call sends one byte, so the offset counts half seconds: 240 bytes take
                    // 120 s. Checking running on each call ends the answer within about half a
                    // second of shutdown.
                    if (!running || offset >= kDripSeconds * 2) {
                        sink.done();
                        return true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    return sink.write("N", 1);
                });
        } else if (key == "webpage") {
            // What a sheet that is no longer shared answers, with a 200.
            response.set_content("<!DOCTYPE html><html><body>Sign in to continue</body></html>", "text/html");
        } else {
            bool known = false;
            for (const std::string& name : SheetKeys()) {
                known = known || name == key;
            }
            if (!known) {
                response.status = 404;
                return;
            }
            response.set_content(SheetCsv(key, base), "text/csv");
        }
    });
    // The pattern has no slash, so a name is a single path segment. It serves only as a key into
    // the media, not as a path on disk.
    server.Get(R"(/media/([A-Za-z0-9_.\-]+))",
               [&](const httplib::Request& request, httplib::Response& response) {
                   std::string name = request.matches[1].str();
                   const Media* found = nullptr;
                   Media large;
                   if (std::string canonical = LargeMedia::Canonical(name); !canonical.empty()) {
                       // Waits here until the media are made, holding up this request alone. The
                       // copy in large keeps found valid until the answer is set.
                       large = largeMedia.Begin(canonical).get();
                       found = &large;
                   } else if (auto small = media.find(name); small != media.end()) {
                       found = &small->second;
                   }
                   if (!found) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(found->bytes, found->type);
               });

    // One call returns a port and the other a bool; both are brought to a port number or -1, so a
    // single test covers them.
    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                          : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "promoserver: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // Must be set before the listener starts, because redirects and sheets build their addresses
    // from it.
    base = "http://127.0.0.1:" + std::to_string(bound);
    // listen_after_bind blocks until stop(), so it gets its own thread and this one keeps the
    // time.
    std::thread listener([&server] { server.listen_after_bind(); });
    if (!portFile.empty()) {
        std::string part = portFile + ".part";
        // The temporary stream closes at the end of this statement, before the rename, so a script
        // waiting for the port file never sees it half written.
        std::ofstream(part) << bound << "\n";
        std::rename(part.c_str(), portFile.c_str());
    }
    std::cout << "promoserver: sheet keys catalogue, dotdot, huge, drip, redirect, truncated, missingpic, "
                 "errorpage, strayquote, headeronly, long, webpage at "
              << base << " for " << lifetime << " s" << std::endl;
    std::this_thread::sleep_for(std::chrono::duration<double>(lifetime));
    // Cleared before stop(), so streaming answers finish instead of holding up the shutdown. The
    // join has to come before main returns, because the handlers use its locals by reference.
    running = false;
    server.stop();
    listener.join();
    return 0;
}
