// Web requests, remote configuration and remote settings over a local HTTP server, answered on the main
// loop; and the checks on what comes back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/Log.h"
#include "core/json/JsonLimits.h"
#include "engine/scene/Engine.h"
#include "engine/scene/MainLoop.h"
#include "platform/device/DeviceSettings.h"
#include "platform/net/HttpRemoteConfig.h"
#include "platform/net/HttpRemoteSettings.h"
#include "platform/net/WebClient.h"
#include "tests/common/LoopbackServer.h"

namespace zx {
namespace {

class LocalServer : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value of APIInfo_android is itself JSON packed into a string, so one parse yields
        // the text {"IsUseAdmob":true}. The number in "n" is there to show what becomes of a
        // member that is not a string.
        server.Get("/values", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"APIInfo_android":"{\"IsUseAdmob\":true}","n":3})", "application/json");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            // An array cut short, sent with a normal status: the transfer succeeds and only the
            // parse can fail.
            res.set_content("[1,2", "application/json");
        });
        server.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 2 << 20 is two MiB, twice the limit that the failure test gives its client.
            res.set_content(std::string(2 << 20, 'x'), "text/plain");
        });
        // One byte now and then until the test ends: a transfer that never completes by itself.
        server.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                while (!released) {
                    // A failed write means the client has gone; returning false ends the response
                    // instead of looping on a dead connection.
                    if (!sink.write("x", 1)) {
                        return false;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                sink.done();
                return true;
            });
        });
        server.Start();
    }

    void TearDown() override {
        // Has to come before Stop: the /drip provider loops until it sees this flag, and would
        // otherwise still be occupying a server thread during the shutdown.
        released = true;
        server.Stop();
    }

    std::string Url(const std::string& path) const { return server.Url(path); }

    // Runs frames until `done` holds; the answer may take a moment on a loaded machine.
    template <class Done>
    bool FramesUntil(Done done) {
        // At most 2000 frames with a pause of 2 ms each, so the wait lasts at least four seconds
        // before giving up. `done` is asked once more at the end, which lets an answer from the
        // last frame count.
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine.Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    Engine engine;
    test::LoopbackServer server;
    // Atomic because the test thread sets it while a server thread reads it.
    std::atomic<bool> released{false};
};

TEST_F(LocalServer, AnswerArrivesOnTheMainLoop) {
    WebClient client;
    std::optional<WebResponse> answer;
    std::thread::id answeredOn;
    // The callback writes to locals without a lock. That works because it runs inside engine.Step
    // on this same thread, as the thread check below confirms.
    client.Get(Url("/values"), 5, [&](const WebResponse& r) {
        answer = r;
        answeredOn = std::this_thread::get_id();
    });
    // No frame has run yet, so an answer here would mean the callback was called from within Get
    // or from another thread.
    EXPECT_FALSE(answer);
    ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_NE(answer->body.find("APIInfo_android"), std::string::npos);
}

TEST_F(LocalServer, FailuresAreReportedNotThrown) {
    WebClient client;
    // One MiB, so the two MiB body of /big goes over it while /error fails by its status.
    client.maxBytes = 1 << 20;
    std::vector<WebResponse> answers;
    for (const char* path : {"/error", "/big"}) {
        client.Get(Url(path), 5, [&](const WebResponse& r) { answers.push_back(r); });
    }
    // The two answers may come in either order, so the checks below are the same for both. Even
    // the body that was partly received has to come back empty.
    ASSERT_TRUE(FramesUntil([&] { return answers.size() == 2; }));
    for (const WebResponse& r : answers) {
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.body.empty());
    }
}

TEST_F(LocalServer, ATimeoutTooSmallForMillisecondsStillEndsTheTransfer) {
    WebClient client;
    std::optional<WebResponse> answer;
    // Half a millisecond would become 0 when cut to whole milliseconds. /drip never finishes by
    // itself, so only a working timeout can produce the answer.
    client.Get(Url("/drip"), 0.0005, [&](const WebResponse& r) { answer = r; });
    ASSERT_TRUE(FramesUntil([&] { return answer.has_value(); })) << "a 0 ms timeout would mean none at all";
    EXPECT_FALSE(answer->ok);
    // The first letter is left out so that both "Timeout" and "timeout" match.
    EXPECT_NE(answer->error.find("imeout"), std::string::npos) << answer->error;
}

TEST_F(LocalServer, ClosingTheClientAbortsAPendingTransferAndDropsItsAnswer) {
    // Declared outside the inner block, so it outlives the client and a late callback would still
    // write to a live variable.
    bool answered = false;
    auto started = std::chrono::steady_clock::now();
    {
        WebClient client;
        client.Get(Url("/drip"), WebClient::kMaxTimeout, [&](const WebResponse&) { answered = true; });
        // The condition never holds, so this runs all its frames and gives the transfer time to
        // start; the result is of no interest. The client is destroyed at the closing brace with
        // the transfer still pending.
        FramesUntil([] { return false; });
    }
    // Without the abort the client would wait out its five-minute timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    // One more frame after the client is gone, as this is where an answer left in the queue would
    // be delivered.
    engine.Step(1.0 / 60);
    EXPECT_FALSE(answered);
}

TEST(WebClientTimeout, ClampedIntoTheRangeATransferHonours) {
    struct Case {
        const char* name;
        double asked, used;
    };
    // Zero, negative and NaN requests fall back to the default, while positive ones outside the
    // range go to the nearest limit. NaN compares false with everything, and 1e308 does not fit an
    // integer, so both must be dealt with before any conversion to milliseconds.
    for (Case c :
         {Case{"Sane", 5, 5}, Case{"BelowAMillisecond", 0.0005, WebClient::kMinTimeout},
          Case{"Zero", 0, WebClient::kDefaultTimeout}, Case{"Negative", -3, WebClient::kDefaultTimeout},
          Case{"NotANumber", std::nan(""), WebClient::kDefaultTimeout},
          Case{"TooLargeForACast", 1e308, WebClient::kMaxTimeout},
          Case{"Infinite", INFINITY, WebClient::kMaxTimeout}}) {
        EXPECT_EQ(WebClient::ClampTimeout(c.asked), c.used) << c.name;
    }
}

TEST(WebClientAddress, OnlyHttpsOrThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Plain http is allowed only when the whole host is this machine: 127.0.0.1.example.com merely
    // begins like the loopback address and is refused.
    for (Case c : {Case{"https://example.com/config.json", true}, Case{"http://127.0.0.1:8080/x", true},
                   Case{"http://localhost/x", true}, Case{"http://example.com/x", false},
                   Case{"http://127.0.0.1.example.com/x", false}, Case{"file:///etc/passwd", false},
                   Case{"ftp://example.com/x", false}, Case{"not an address", false}, Case{"", false}}) {
        EXPECT_EQ(WebClient::Allowed(c.url), c.allowed) << c.url;
    }
    // Fetch is called directly, without a client or a main loop, and has to apply the same address
    // rule itself.
    WebResponse refused = WebClient::Fetch("file:///etc/passwd", 1, 1024);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.body.empty());
}

TEST_F(LocalServer, RemoteConfigActivatesOnlyAFetchThatSucceeded) {
    HttpRemoteConfig config(Url("/values"), 5);
    config.SetDefaults({{"APIInfo_android", "default"}, {"other", "d"}});
    std::optional<FetchStatus> status;
    config.Fetch(0, [&](FetchStatus s) { status = s; });
    ASSERT_TRUE(FramesUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, FetchStatus::Success);
    // A successful fetch is only held ready; readers keep seeing the defaults until Activate.
    EXPECT_EQ(config.GetString("APIInfo_android"), "default");
    EXPECT_TRUE(config.Activate());
    EXPECT_EQ(config.GetString("APIInfo_android"), R"({"IsUseAdmob":true})");
    // Activation lays the fetched values over the defaults, so a key the server did not send keeps
    // its default.
    EXPECT_EQ(config.GetString("other"), "d");
    // The server sent 3 as a number. Only string members are taken, and with no default for "n"
    // the result is empty.
    EXPECT_EQ(config.GetString("n"), "");
    // False the second time, because nothing new has been fetched since.
    EXPECT_FALSE(config.Activate());

    HttpRemoteConfig broken(Url("/broken"), 5);
    broken.SetDefaults({{"APIInfo_android", "default"}});
    // Without this reset the old Success would satisfy the wait below before the second fetch had
    // answered.
    status.reset();
    broken.Fetch(0, [&](FetchStatus s) { status = s; });
    ASSERT_TRUE(FramesUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, FetchStatus::Failure);
    EXPECT_EQ(broken.LastFetchStatus(), FetchStatus::Failure);
    // A failed fetch leaves nothing to activate, so the defaults stay in force.
    EXPECT_FALSE(broken.Activate());
    EXPECT_EQ(broken.GetString("APIInfo_android"), "default");
}

TEST_F(LocalServer, RemoteConfigWithoutAnAddressFailsAndAnswersDependencies) {
    HttpRemoteConfig config("", 5);
    std::optional<DependencyStatus> dependencies;
    std::optional<FetchStatus> status;
    config.CheckAndFixDependencies([&](DependencyStatus s) { dependencies = s; });
    config.Fetch(0, [&](FetchStatus s) { status = s; });
    // Answers wait for a frame even when no request is needed, so callers can rely on never being
    // called back from inside their own call.
    EXPECT_FALSE(dependencies);
    // Both callbacks must come even with no address, or a caller waiting for them would hang. The
    // dependency check succeeds regardless; only the fetch fails.
    ASSERT_TRUE(FramesUntil([&] { return status.has_value() && dependencies.has_value(); }));
    EXPECT_EQ(*dependencies, DependencyStatus::Available);
    EXPECT_EQ(*status, FetchStatus::Failure);
}

TEST_F(LocalServer, RemoteSettingsRaiseTheirUpdateOnceRead) {
    HttpRemoteSettings settings(Url("/values"), 5);
    std::vector<bool> updates;
    // Subscribing after construction is early enough, since the update is raised in a later frame.
    settings.updateCompleted.Subscribe([&](bool fromServer, bool, int) { updates.push_back(fromServer); });
    ASSERT_TRUE(FramesUntil([&] { return !updates.empty(); }));
    EXPECT_EQ(updates, std::vector<bool>{true});
    EXPECT_EQ(settings.GetString("APIInfo_android", ""), R"({"IsUseAdmob":true})");
    EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");

    HttpRemoteSettings off("", 5);
    int offUpdates = 0;
    off.updateCompleted.Subscribe([&](bool, bool, int) { ++offUpdates; });
    // With no address the update still comes, once, so code that waits for it can go on with its
    // own fallbacks.
    ASSERT_TRUE(FramesUntil([&] { return offUpdates == 1; }));
    EXPECT_EQ(off.GetString("APIInfo_android", ""), "");
}

TEST(MainLoopQueue, TasksPostedFromAnotherThreadRunOnTheMainLoop) {
    Engine engine;
    MainLoop::EnsurePump();
    int ran = 0;
    // The join ensures that the task has been posted before `ran` is read, so the 0 below shows
    // that it is queued rather than merely late.
    std::thread([&] { MainLoop::Post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    engine.Step(1.0 / 60);
    EXPECT_EQ(ran, 1);
}

TEST(JsonLimitsTest, NestingAndStringMaps) {
    auto values = ParseStringMap(R"({"a":"1","b":2,"c":{"d":"e"}})");
    ASSERT_TRUE(values);
    // "b" and "c" are left out without failing the parse, since their values are not strings.
    EXPECT_EQ(*values, (std::map<std::string, std::string>{{"a", "1"}}));
    EXPECT_FALSE(ParseStringMap("[]"));
    // A hundred thousand open brackets must be refused by a depth limit; a parser that recursed
    // into each of them could exhaust the stack.
    EXPECT_FALSE(ParseStringMap(std::string(100000, '[')));
    // The length is passed because a constructor taking only the pointer would stop at the NUL. It
    // is 9 characters of valid JSON, the NUL, then 10 more: 20.
    EXPECT_FALSE(ParseStringMap(std::string("{\"a\":\"1\"}\0{ not JSON", 20))) << "a NUL ends nothing";
}

// A hostile body of the largest size a fetch takes: members past the cap stop the parse at once, and what is
// left out is said in one line, not one per member.
TEST(JsonLimitsTest, StringMapsAreCappedAndLogTheirSkippedMembersOnce) {
    std::vector<std::string> lines;
    Log::SetListener([&](std::string_view line) { lines.emplace_back(line); });
    std::string numbers = "{";
    for (int i = 0; i < 95000; ++i) {
        numbers += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    }
    numbers += "}";
    // Most members take 11 characters, such as ,"k12345":1, which brings the text to just over
    // 1.03 million, below the 1,048,576 of one MiB. The refusal therefore comes from the number of
    // members and not from the size.
    ASSERT_LT(numbers.size(), size_t(1) << 20);
    EXPECT_FALSE(ParseStringMap(numbers));
    EXPECT_EQ(lines.size(), 1u);

    lines.clear();
    std::string mixed = "{";
    // Exactly as many members as the cap allows, which must still be accepted. Even indexes hold a
    // nested array and odd ones a string, so half are kept; the inner "a" must not be counted as a
    // member.
    for (size_t i = 0; i < kMaxStringMapMembers; ++i) {
        mixed += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + (i % 2 ? "\"v\"" : "[1,{\"a\":2}]");
    }
    mixed += "}";
    auto values = ParseStringMap(mixed);
    // Removed before the assertions: a failed ASSERT returns at once, and the listener would then
    // still refer to the destroyed `lines`.
    Log::SetListener({});
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), kMaxStringMapMembers / 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::to_string(kMaxStringMapMembers / 2)), std::string::npos) << lines[0];
}

TEST(DeviceSettingsFile, MissingDamagedAndTypedReads) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zorvex-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "zorvex");
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    EXPECT_EQ(DeviceSettings::Path(), (dir / "zorvex/settings.json").string());
    std::string path = DeviceSettings::Path();
    EXPECT_EQ(DeviceSettings::Load(path), nlohmann::json::object());
    // The temporary stream is closed at the end of the statement, so the text is on file before
    // Load reads it. It is valid JSON but not an object, and gives the same empty object as a
    // missing file.
    std::ofstream(dir / "zorvex/settings.json") << "[1]";
    EXPECT_EQ(DeviceSettings::Load(path), nlohmann::json::object());
    std::ofstream(dir / "zorvex/settings.json") << R"({"ads":{"fill":0.5,"player":7,"on":true},"device":3})";
    auto settings = DeviceSettings::Load(path);
    auto ads = DeviceSettings::Section(settings, "ads");
    EXPECT_EQ(DeviceSettings::GetNumber(ads, "fill", 1), 0.5);
    // 0.5 is above the maximum of 0.25. The value is not clamped: the fallback of 1 is returned,
    // though it lies outside the range itself.
    EXPECT_EQ(DeviceSettings::GetNumber(ads, "fill", 1, 0, 0.25), 1) << "outside the range asked for";
    // The stored 7 is a number and is not turned into text, so the fallback is used.
    EXPECT_EQ(DeviceSettings::GetText(ads, "player", "watch"), "watch");
    EXPECT_TRUE(DeviceSettings::GetBool(ads, "on", false));
    EXPECT_EQ(DeviceSettings::Section(settings, "device"), nlohmann::json::object());
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
}

TEST(DeviceSettingsFile, ASectionOfAnotherKindIsLoggedOnceAndReadsAsEmpty) {
    nlohmann::json settings = nlohmann::json::parse(R"({"ads": {"fill": 0.5}, "device": 3})");
    std::vector<std::string> lines;
    Log::SetListener([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(DeviceSettings::Section(settings, "device"), nlohmann::json::object());
    // An absent section also reads as empty but logs nothing, which is why one line is expected in
    // all.
    EXPECT_EQ(DeviceSettings::Section(settings, "net"), nlohmann::json::object());
    EXPECT_EQ(DeviceSettings::Section(settings, "ads")["fill"], 0.5);
    Log::SetListener({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("settings: device: must be an object; default kept"), std::string::npos)
        << lines[0];
}

}  // namespace
}  // namespace zx
