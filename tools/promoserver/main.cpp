// promoserver: a local promotion server for trying the cross-promotion as a new player would. Serves the
// sample sheet and the pictures and videos it makes at start, on 127.0.0.1 only, and stops by itself.
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "MediaMaker.h"
#include "SampleCatalogue.h"

namespace {

using namespace promo;

struct Media {
    std::string type;
    std::string bytes;
};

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
            media[id + "-full-cut.mp4"] = {"video/mp4", video.substr(0, video.size() * 6 / 10)};
            media[id + "-full-page.mp4"] = {"video/mp4", "<html><body>Quota exceeded</body></html>"};
        }
        if (game.hasVideo) {
            std::string video = MakeVideo(160, 160, 2, 15, game.colour, &why);
            media[id + "-small.mp4"] = {"video/mp4", video};
            media[id + "-small-cut.mp4"] = {"video/mp4", video.substr(0, video.size() * 6 / 10)};
            media[id + "-small-page.mp4"] = {"video/mp4", "<html><body>Quota exceeded</body></html>"};
        }
        if (!why.empty()) {
            std::cerr << "promoserver: " << why << "\n";
        }
    }
    return media;
}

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

    std::map<std::string, Media> media = MakeMedia();
    httplib::Server server;
    std::atomic<bool> running{true};
    std::mutex logLock;
    std::ofstream log;
    if (!logFile.empty()) {
        log.open(logFile, std::ios::app);
    }
    server.set_logger([&](const httplib::Request& request, const httplib::Response& response) {
        std::lock_guard<std::mutex> lock(logLock);
        if (log) {
            std::string query;
            for (const auto& [key, value] : request.params) {
                query += (query.empty() ? "?" : "&") + key + "=" + value;
            }
            log << request.method << " " << request.path << query << " " << response.status << std::endl;
        }
    });

    std::string base;
    if (delay > 0) {
        server.set_pre_routing_handler([delay](const httplib::Request&, httplib::Response&) {
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    server.Get("/spreadsheet/ccc", [&](const httplib::Request& request, httplib::Response& response) {
        std::string key = request.get_param_value("key");
        if (key == "redirect") {
            response.set_redirect(base + "/spreadsheet/ccc?key=catalogue&gid=0");
        } else if (key == "huge") {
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
                    if (!running || offset >= kDripSeconds * 2) {
                        sink.done();
                        return true;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    return sink.write("N", 1);
                });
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
    server.Get(R"(/media/([A-Za-z0-9_.\-]+))",
               [&](const httplib::Request& request, httplib::Response& response) {
                   auto found = media.find(request.matches[1].str());
                   if (found == media.end()) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(found->second.bytes, found->second.type);
               });

    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                          : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "promoserver: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    base = "http://127.0.0.1:" + std::to_string(bound);
    std::thread listener([&server] { server.listen_after_bind(); });
    if (!portFile.empty()) {
        std::string part = portFile + ".part";
        std::ofstream(part) << bound << "\n";
        std::rename(part.c_str(), portFile.c_str());
    }
    std::cout << "promoserver: sheet keys catalogue, dotdot, huge, drip, redirect, truncated, missingpic, "
                 "errorpage at "
              << base << " for " << lifetime << " s" << std::endl;
    std::this_thread::sleep_for(std::chrono::duration<double>(lifetime));
    running = false;
    server.stop();
    listener.join();
    return 0;
}
