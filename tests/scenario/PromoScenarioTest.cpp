// The cross-promotion through the real binary against the sample server on the loopback address: the
// catalogue, the small view's rotation, the full view, the video cache across launches, and hostile sheets
// and media that must all end cleanly inside the cache folder and within the frame budget.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <set>

#include "tests/common/PromoServer.h"
#include "tests/common/RunZorvex.h"
#include "tests/common/ScenarioHelpers.h"
#include "tests/scenario/WindowRun.h"

namespace zx::test {
namespace {

// A hostile sheet must never hold up a frame the way a blocking fetch would (seconds); the sanitizer build
// runs every frame several times slower, so it is given a wider budget.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFrameBudgetMs = 150;
#else
constexpr double kFrameBudgetMs = 50;
#endif

namespace fs = std::filesystem;

// Settings puts this id in the store's installed list, so a game with this package must be missing
// from the catalogue.
constexpr const char* kInstalled = "com.zorvex.sample.rocketgolf";

class PromoScenario : public ::testing::Test {
  protected:
    TempDir dir;
    // Declared after dir because it is built from it; members are destroyed in reverse order, so
    // the server goes before its folder.
    PromoServer server{dir};

    // A fatal failure in SetUp makes gtest skip the test body, so no launch is tried without a
    // server.
    void SetUp() override { ASSERT_GT(server.Port(), 0) << "the sample server did not start"; }

    // `mediaTimeout` is the seconds a download may take; the sample server makes its largest media when the
    // sheet is first asked for, which takes it a few seconds.
    void Settings(const std::string& key, const std::string& videoPlayer = "fake", int mediaTimeout = 3) {
        fs::create_directories(dir.File("config/zorvex"));
        WriteFile(dir.File("config/zorvex/settings.json"),
                  R"({"promo": {"sheetHost": ")" + server.Base() + R"(", "sheetKey": ")" + key +
                      R"(", "videoPlayer": ")" + videoPlayer + R"(", "sheetTimeout": 2, "mediaTimeout": )" +
                      std::to_string(mediaTimeout) + R"(},
                      "store": {"packageId": "com.zorvex.game", "installed": [")" +
                      kInstalled + R"("]}})");
    }

    // The script runs after the media wait, so its steps find the catalogue loaded. It may be
    // empty, but otherwise must end with a newline, or its last command would run into "quit".
    RunResult Run(const std::string& key, const std::string& script) {
        Settings(key);
        return RunZorvex(dir, "promo wait media 15\n" + script + "quit\n", {"--pref", "RemoveAds=1"});
    }

    static std::vector<std::string> Strings(const nlohmann::json& list) {
        std::vector<std::string> out;
        for (const auto& item : list) {
            out.push_back(item.get<std::string>());
        }
        return out;
    }
};

TEST_F(PromoScenario, CatalogueLeavesOutInstalledDisabledAndAfterTheEndGames) {
    RunResult run = Run("catalogue", "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& promo = run.state["promo"];
    // Vectors compare in order, so the games must also keep their sequence. The comma inside "Maze
    // Fox, Deluxe" must survive the reading of the sheet as part of one name.
    EXPECT_EQ(Strings(promo["catalogue"]),
              (std::vector<std::string>{"Sky Raiders", "Crystal Miner", "Tiny Tanks", "Maze Fox, Deluxe",
                                        "Pixel Chef"}));
    // The full view has a shorter list: Tiny Tanks and Pixel Chef are in the catalogue but not
    // offered here.
    EXPECT_EQ(Strings(promo["fullCatalogue"]),
              (std::vector<std::string>{"Sky Raiders", "Crystal Miner", "Maze Fox, Deluxe"}));
    EXPECT_EQ(promo["pictures"]["full"].size(), 3u);
}

TEST_F(PromoScenario, FiveSmallGamesShowOnceEachBeforeTheFirstRepeats) {
    // Each change may wait for an icon download, which takes real time while the frames race ahead.
    RunResult run = Run("catalogue", "promo wait small:6 60\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> shown = Strings(run.state["promo"]["shownSmall"]);
    // Fatal, because begin() + 5 and shown[5] below need six entries.
    ASSERT_GE(shown.size(), 6u) << run.state["promo"].dump();
    // A set drops repeats, so a size of five proves that the first five names differ.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 5).size(), 5u);
    // The sixth showing is the first game again, so the rotation starts over from the same game.
    EXPECT_EQ(shown[5], shown[0]);
    EXPECT_TRUE(run.state["promo"]["smallView"]["showing"].get<bool>());
}

TEST_F(PromoScenario, FullViewShowsOneGameAndATapLeavesForItsStorePage) {
    RunResult run = Run("catalogue", "promo full Menu\nwait 1\npromo click full\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& promo = run.state["promo"];
    ASSERT_TRUE(promo["fullView"]["on"].get<bool>()) << promo.dump();
    EXPECT_TRUE(promo["fullView"]["picture"].get<bool>());
    // Which game comes up is not fixed, so the check accepts any of the three in the full
    // catalogue.
    std::string game = promo["fullView"]["game"].get<std::string>();
    EXPECT_TRUE(std::set<std::string>({"Sky Raiders", "Crystal Miner", "Maze Fox, Deluxe"}).count(game))
        << game;
    // The place named in the script, "Menu", comes back as the end of the event name.
    EXPECT_EQ(CountEvent(run, "Show MoreGame Interstitial Ads AtMenu"), 1);
    EXPECT_EQ(CountEvent(run, "Click More Game Interstitial Ads, Click Time 1"), 1);
    ASSERT_EQ(promo["device"]["opened"].size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the id depends on the game shown.
    EXPECT_EQ(promo["device"]["opened"][0].get<std::string>().rfind(
                  "https://play.google.com/store/apps/details?id=com.zorvex.sample.", 0),
              0u);
    // The flag stays set because this script never refocuses the game; coming back is what uses it
    // up.
    EXPECT_TRUE(promo["IsAdsLeaveApp"].get<bool>());
}

TEST_F(PromoScenario, VideosDownloadOnceAndTheNextLaunchReusesThem) {
    RunResult first = Run("catalogue", "");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Two small and three full videos, the same split the second launch finds in its cache.
    EXPECT_EQ(first.state["promo"]["videoRequests"].get<int>(), 5);
    std::string firstLog = server.Log();
    EXPECT_NE(firstLog.find("GET /media/skyraiders-small.mp4 200"), std::string::npos) << firstLog;
    // Emptied between the launches, so the second log holds just the second launch's requests.
    server.ClearLog();

    RunResult second = Run("catalogue", "wait 2\n");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    std::string secondLog = server.Log();
    // The server's log and the game's own counter are both checked: no request arrived, and the
    // game counts none.
    EXPECT_EQ(secondLog.find(".mp4"), std::string::npos) << secondLog;
    EXPECT_EQ(second.state["promo"]["videoRequests"].get<int>(), 0);
    // No downloads must not mean no videos: the five files from the first launch are still listed.
    EXPECT_EQ(second.state["promo"]["videos"]["small"].size(), 2u);
    EXPECT_EQ(second.state["promo"]["videos"]["full"].size(), 3u);
}

TEST_F(PromoScenario, WithoutAVideoPlayerTheSmallViewShowsPicturesAndNoVideoIsFetched) {
    // Written by hand because Run would choose the default "fake" player.
    Settings("catalogue", "none");
    RunResult run =
        RunZorvex(dir, "promo wait media 15\npromo wait small:3 30\nquit\n", {"--pref", "RemoveAds=1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& promo = run.state["promo"];
    // Three showings prove that the rotation goes on with pictures alone and does not wait for a
    // video.
    EXPECT_GE(promo["shownSmall"].size(), 3u) << promo.dump();
    EXPECT_TRUE(promo["smallView"]["showing"].get<bool>());
    EXPECT_FALSE(promo["smallView"]["video"].get<bool>());
    EXPECT_EQ(promo["videoRequests"], 0);
    EXPECT_EQ(server.Log().find(".mp4"), std::string::npos) << server.Log();
}

// The headless runner carries its own C++ runtime while FFmpeg, opened on the first video, brings the
// system's: the two must live side by side in one process.
TEST_F(PromoScenario, TheRealVideoPlayerPlaysTheFullViewsVideoHeadless) {
    Settings("catalogue", "ffmpeg");
    // The player opens the file on its own thread, in real time while the frames race ahead.
    RunResult run =
        RunZorvex(dir, "promo wait media 15\npromo full Menu\npromo wait video-frames:2 5\nquit\n",
                  {"--pref", "RemoveAds=1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& fullView = run.state["promo"]["fullView"];
    EXPECT_TRUE(fullView["on"].get<bool>()) << fullView.dump();
    EXPECT_TRUE(fullView["video"].get<bool>()) << fullView.dump();
}

TEST_F(PromoScenario, ASecondLoadReplacesTheCatalogueAndLendsNoSlotTwice) {
    RunResult run = Run("catalogue", "wait 3\npromo load\npromo wait media 15\nwait 8\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& promo = run.state["promo"];
    EXPECT_EQ(promo["catalogue"].size(), 5u);
    // A slot given back twice would push the free count above the number of small slots.
    EXPECT_LE(promo["slots"]["free"].get<int>(), promo["slots"]["small"].get<int>());
    std::string log = server.Log();
    size_t sheets = 0;
    // Counts the sheet requests in the log; searching on from at + 1 steps past the last hit,
    // without which the loop would find it again for ever.
    for (size_t at = log.find("/spreadsheet/"); at != std::string::npos;
         at = log.find("/spreadsheet/", at + 1)) {
        ++sheets;
    }
    // One sheet for the launch and one for "promo load", so the second load really asked the
    // server again.
    EXPECT_EQ(sheets, 2u);
    EXPECT_EQ(promo["videoRequests"].get<int>(), 5) << "the second load reuses the videos the first cached";
}

size_t SheetRequests(const std::string& log) {
    size_t sheets = 0;
    for (size_t at = log.find("/spreadsheet/"); at != std::string::npos;
         at = log.find("/spreadsheet/", at + 1)) {
        ++sheets;
    }
    return sheets;
}

// A reload waits for its own sheet: one asked for while it runs sends nothing more, and the media pass
// after it runs on the catalogue it read.
TEST_F(PromoScenario, ALoadAskedForWhileOneRunsSendsNoRequest) {
    RunResult run = Run("catalogue", "promo load\npromo load\npromo wait media 15\nwait 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(SheetRequests(server.Log()), 2u) << server.Log();
    EXPECT_NE(run.output.find("promotion: a load is already running"), std::string::npos);
    EXPECT_EQ(run.state["promo"]["catalogue"].size(), 5u);
    EXPECT_TRUE(run.state["promo"]["fullLoaded"].get<bool>());
}

// The browser build reads the sheet and media from the sample server's origin, which is not the page's.
TEST_F(PromoScenario, TheSampleServerLetsAPageFromAnyOriginReadItsAnswers) {
    httplib::Client client("127.0.0.1", server.Port());
    for (const char* path : {"/spreadsheet/ccc?key=catalogue&gid=0", "/media/skyraiders-icon.png",
                             "/media/skyraiders-full.mp4", "/media/nothing.png"}) {
        auto answer = client.Get(path, {{"Origin", "http://localhost:8000"}});
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*") << path;
    }
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// With ads on, the banner runs along the menu's foot: the small view must stand where a player can see
// and touch it, clear of the banner and of the menu's own buttons.
TEST_F(PromoScenario, TheSmallViewStandsClearOfTheBannerAndOfTheMenuButtons) {
    Settings("catalogue");
    // RemoveAds is left out here, as the banner has to be on the screen for the comparison.
    RunResult run = RunZorvex(dir, std::string(kLaunch) + "promo wait media 15\nwait 0.5\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.state["ads"]["banner"].get<bool>()) << run.state["ads"].dump();
    ASSERT_TRUE(run.state["promo"]["smallView"]["showing"].get<bool>()) << run.state["promo"].dump();
    const nlohmann::json& touch = run.state["touch"];
    // These pointers refer to entries inside run.state, so they hold only while run lives and its
    // state is not changed.
    const nlohmann::json* banner = nullptr;
    std::vector<const nlohmann::json*> view;
    std::vector<const nlohmann::json*> menu;
    for (const auto& target : touch) {
        // The target's path in the scene tells which group it belongs to; targets outside the
        // three groups are ignored.
        std::string path = target["path"].get<std::string>();
        if (Contains(path, "AdBannerStrip")) {
            banner = &target;
        } else if (Contains(path, "/MoregameItemUi/")) {
            view.push_back(&target);
        } else if (Contains(path, "/PanelMain/")) {
            menu.push_back(&target);
        }
    }
    ASSERT_NE(banner, nullptr) << touch.dump(2);
    // An exact count, so a part that cannot be touched fails here and does not slip past the
    // overlap checks.
    ASSERT_EQ(view.size(), 3u) << "the picture, the name and the close button: " << touch.dump(2);
    ASSERT_GE(menu.size(), 3u) << "Play, the levels and the settings: " << touch.dump(2);
    // Each of the three parts is held against the banner and each menu button: with three buttons
    // that is 3 banner pairs and 9 button pairs.
    for (const auto* part : view) {
        EXPECT_FALSE(Overlap((*part)["rect"], (*banner)["rect"])) << part->dump() << " under the banner";
        for (const auto* button : menu) {
            EXPECT_FALSE(Overlap((*part)["rect"], (*button)["rect"]))
                << part->dump() << " over " << button->dump();
        }
    }
    // The menu is checked against the banner as well, since the view could be clear of both while
    // they cover each other.
    for (const auto* button : menu) {
        EXPECT_FALSE(Overlap((*button)["rect"], (*banner)["rect"])) << button->dump() << " under the banner";
    }
}

// With ads on, the full view's store button stands above the banner and its close button is big enough to
// hit in the frame of a small phone.
TEST_F(PromoScenario, TheFullViewsButtonsAreClearOfTheBannerAndBigEnoughToTouch) {
    Settings("catalogue");
    RunResult run = RunZorvex(
        dir, std::string("promo wait media 15\n") + kLaunch + "watch-layout\npromo full Menu\nwait 1\nquit\n",
        {"--window", "360x800"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.state["promo"]["fullView"]["on"].get<bool>()) << run.state["promo"].dump();
    ASSERT_TRUE(run.state["ads"]["banner"].get<bool>());
    const nlohmann::json& layout = run.state["layout"];
    EXPECT_EQ(layout["textsUnderBanner"], nlohmann::json::array()) << layout.dump(1);
    for (const auto& control : layout["smallControls"]) {
        EXPECT_FALSE(Contains(control["path"].get<std::string>(), "MoregameFull")) << control.dump();
    }
}

// The small view's close button is big enough to hit on a small phone, and stays clear of the menu.
TEST_F(PromoScenario, TheSmallViewsCloseButtonIsBigEnoughToTouch) {
    Settings("catalogue");
    RunResult run =
        RunZorvex(dir, std::string("promo wait media 15\n") + kLaunch + "watch-layout\nwait 1\nquit\n",
                  {"--window", "360x800"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.state["promo"]["smallView"]["showing"].get<bool>()) << run.state["promo"].dump();
    const nlohmann::json& layout = run.state["layout"];
    ASSERT_TRUE(layout.contains("smallControls")) << layout.dump(1);
    for (const auto& control : layout["smallControls"]) {
        EXPECT_FALSE(Contains(control["path"].get<std::string>(), "CloseMoregameItem")) << control.dump();
    }
}

TEST_F(PromoScenario, RefocusOpensTheFullViewInsteadOfAnInterstitial) {
    Settings("catalogue");
    // The after-load interstitial set the leave flag, which the first refocus uses up.
    RunResult run = RunZorvex(dir, std::string("promo wait media 15\n") + kLaunch +
                                       "focus lost\nadvance-clock 100\nfocus gained\nwait 1\n"
                                       "focus lost\nadvance-clock 100\nfocus gained\nwait 1\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.state["promo"]["fullView"]["on"].get<bool>()) << run.state["promo"].dump();
    EXPECT_TRUE(run.state["ads"]["showing"].is_null());
    // One event for two refocuses: the first showed nothing because it used up the flag.
    EXPECT_EQ(CountEvent(run, "Show MoreGame Interstitial Ads AtAppRefocus"), 1);
}

TEST_F(PromoScenario, RefocusWithNoPromotionPictureFallsBackToAnInterstitial) {
    Settings("missingpic");
    // Past the interstitials' least gap after the after-load one, so the fallback may show.
    RunResult run = RunZorvex(dir, std::string("promo wait media 15\n") + kLaunch +
                                       "wait 25\nfocus lost\nadvance-clock 100\nfocus gained\nwait 1\n"
                                       "focus lost\nadvance-clock 100\nfocus gained\nwait 1\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.state["promo"]["fullView"]["on"].get<bool>());
    EXPECT_FALSE(run.state["ads"]["showing"].is_null()) << run.state["ads"].dump();
    // The full view must not be counted as shown when it had no picture; the refocus goes to the
    // interstitial event alone.
    EXPECT_EQ(CountEvent(run, "Show MoreGame Interstitial Ads AtAppRefocus"), 0);
    EXPECT_EQ(CountEvent(run, "Show Admob Interstitial Ads AtAppRefocus"), 1);
}

TEST_F(PromoScenario, ComingBackFromAPromotedGamesStorePageShowsNothing) {
    Settings("catalogue");
    // The first refocus uses up the after-load interstitial's flag; without the tap the second would show
    // the full view, as above.
    RunResult run = RunZorvex(dir, std::string("promo wait media 15\n") + kLaunch +
                                       "focus lost\nadvance-clock 100\nfocus gained\nwait 1\n"
                                       "promo click small\nfocus lost\nadvance-clock 100\nfocus gained\n"
                                       "wait 1\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Proves that the tap reached the store page; otherwise an empty screen after the refocus
    // would say nothing about the tap.
    EXPECT_EQ(run.state["promo"]["device"]["opened"].size(), 1u);
    EXPECT_FALSE(run.state["promo"]["fullView"]["on"].get<bool>());
    EXPECT_EQ(CountEvent(run, "Show MoreGame Interstitial Ads AtAppRefocus"), 0);
    EXPECT_TRUE(run.state["ads"]["showing"].is_null());
    EXPECT_FALSE(run.state["promo"]["IsAdsLeaveApp"].get<bool>()) << "the refocus used the flag up";
}

TEST_F(PromoScenario, SettingsPanelRatesSharesAndOpensTheMakersPage) {
    RunResult run = Run("catalogue",
                        "click ShowSetting\nwait 1\nclick BtnRateClick\nclick BtnMoreGameClick\n"
                        "click BtnShareClick\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& device = run.state["promo"]["device"];
    // In the order of the clicks: the rate button first, then the one for more games. Sharing goes
    // to a list of its own and opens no page.
    EXPECT_EQ(Strings(device["opened"]),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.zorvex.game",
                                        "https://play.google.com/store/apps/dev?id="}));
    EXPECT_EQ(Strings(device["shared"]),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.zorvex.game"}));
    // Rating is remembered in the preferences, so it is there for later launches.
    EXPECT_EQ(run.state["prefs"]["IsRate"], 1);
}

struct VideoCase {
    const char* name;
    const char* key;
    bool plays;  // else refused, and the picture stands in
};

class PromoLargeVideo : public PromoScenario, public ::testing::WithParamInterface<VideoCase> {};

// Whatever size a server sends, the videos decode beside the frames, never in them.
TEST_P(PromoLargeVideo, NoFrameWaitsForTheVideo) {
    Settings(GetParam().key, "ffmpeg", 60);
    RunResult run =
        RunZorvex(dir, "promo wait media 60\npromo full Test\npromo wait video-frames:8 5\nwait 1\nquit\n",
                  {"--pref", "RemoveAds=1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& fullView = run.state["promo"]["fullView"];
    ASSERT_TRUE(fullView["on"].get<bool>()) << run.state["promo"].dump();
    EXPECT_TRUE(fullView["picture"].get<bool>());
    if (GetParam().plays) {
        EXPECT_GE(fullView["videoFrames"].get<int>(), 8) << fullView.dump();
    } else {
        EXPECT_FALSE(fullView["video"].get<bool>()) << fullView.dump();
        EXPECT_NE(run.output.find("8000x8000 is larger than a view shows"), std::string::npos) << run.output;
    }
    EXPECT_LT(run.state["frameCost"]["slowestMs"].get<double>(), kFrameBudgetMs)
        << run.state["frameCost"].dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, PromoLargeVideo,
                         ::testing::Values(VideoCase{"Uhd4k", "uhdvideo", true},
                                           VideoCase{"EightThousandSquare", "hugevideo", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A video cut from a longer one starts at 100 s; it plays from its first frame, not after 100 s.
TEST_F(PromoScenario, AVideoWhoseTimestampsStartLatePlaysAtOnce) {
    Settings("latevideo", "ffmpeg", 60);
    RunResult run =
        RunZorvex(dir, "promo wait media 30\npromo full Test\npromo wait video-frames:20 3\nquit\n",
                  {"--pref", "RemoveAds=1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& fullView = run.state["promo"]["fullView"];
    EXPECT_TRUE(fullView["video"].get<bool>()) << fullView.dump();
    EXPECT_GE(fullView["videoFrames"].get<int>(), 20) << "game time " << run.state["time"];
}

// Three hundred games whose icons and full pictures are 2048 x 2048 each: decoded in full and all kept, they
// would take 3.7 GB. Views keep cycling through them within a few hundred megabytes.
// The whole run's peak for 300 games of large pictures; a sanitizer build also keeps up to 256 MB of freed
// memory in its quarantine, which is not the game's.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kPictureRunPeakMB = 400 + 256;
#else
constexpr double kPictureRunPeakMB = 400;
#endif

TEST_F(PromoScenario, ThreeHundredLargePicturesStayWithinTheMemoryBudget) {
    Settings("manypictures", "none", 60);
    RunResult run = RunZorvex(dir,
                              "promo wait media 60\npromo full Test\npromo wait small:4 30\nwait 20\n"
                              "promo wait media 30\nquit\n",
                              {"--pref", "RemoveAds=1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& promo = run.state["promo"];
    EXPECT_EQ(promo["catalogue"].size(), 300u);
    EXPECT_LT(promo["peakResidentMB"].get<double>(), kPictureRunPeakMB) << promo["pictures"].dump();
    EXPECT_GT(promo["peakResidentMB"].get<double>(), 0);
    EXPECT_LE(promo["pictures"]["full"].size(), 5u);
    EXPECT_TRUE(promo["fullView"]["picture"].get<bool>()) << promo["fullView"].dump();
    std::vector<std::string> shown = Strings(promo["shownFull"]);
    EXPECT_GE(std::set<std::string>(shown.begin(), shown.end()).size(), 4u)
        << "the full view goes on through the catalogue: " << promo["shownFull"].dump();
    EXPECT_TRUE(promo["smallView"]["showing"].get<bool>());
    EXPECT_LT(run.state["frameCost"]["slowestMs"].get<double>(), kFrameBudgetMs)
        << run.state["frameCost"].dump();
}

struct OpenerCase {
    const char* name;
    int exitCode;  // of the xdg-open on the PATH
    bool counted;  // IsRate stored and the leave flag kept
};

class PromoOpener : public PromoScenario, public ::testing::WithParamInterface<OpenerCase> {};

// The window build hands addresses to xdg-open; only one that ended well counts as opened.
TEST_P(PromoOpener, RateCountsOnlyAnOpenThatWorked) {
    Settings("catalogue");
    fs::create_directories(dir.File("bin"));
    std::string opener = dir.File("bin/xdg-open");
    WriteFile(opener, "#!/bin/sh\necho \"$1\" >> '" + dir.File("opened.txt") + "'\nexit " +
                          std::to_string(GetParam().exitCode) + "\n");
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    RunResult run =
        RunZorvexWindow(dir, "wait 1.5\nclick ShowSetting\nwait 1\nclick BtnRateClick\nwait 1\nquit\n",
                        {{"SDL_VIDEODRIVER", "dummy"},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"PATH", dir.File("bin") + ":" + (path ? path : "/usr/bin:/bin")}},
                        {"--pref", "RemoveAds=1"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(dir.File("opened.txt")),
              "https://play.google.com/store/apps/details?id=com.zorvex.game\n");
    EXPECT_EQ(run.state["prefs"].contains("IsRate"), GetParam().counted) << run.state["prefs"].dump();
    EXPECT_EQ(run.state["promo"]["IsAdsLeaveApp"].get<bool>(), GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(Cases, PromoOpener,
                         ::testing::Values(OpenerCase{"OpenerEndsWell", 0, true},
                                           OpenerCase{"OpenerFindsNoBrowser", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromoScenario, ReviewPromptWaitsForThePlayersAnswer) {
    RunResult run = Run("catalogue", "review request\nwait 1\nreview rate\nreview request\nwait 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& review = run.state["promo"]["review"];
    // Both requests count, but one was answered, so rated stays at 1 while the second prompt
    // waits.
    EXPECT_EQ(review["requests"], 2);
    EXPECT_EQ(review["rated"], 1);
    EXPECT_TRUE(review["prompt"].get<bool>()) << "the second prompt is still up";
}

struct SheetCase {
    const char* name;
    const char* key;
    std::vector<std::string> catalogue;  // the games read, or all but the first when `count` is set
    size_t count;
    const char* said;  // a line the run must log
};

class PromoSheetAnswer : public PromoScenario, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(PromoSheetAnswer, KeepsWhatCanBeReadAndSaysWhatWasNot) {
    const SheetCase& c = GetParam();
    RunResult run = Run(c.key, "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> catalogue = Strings(run.state["promo"]["catalogue"]);
    if (c.count > 0) {
        EXPECT_EQ(catalogue.size(), c.count);
    } else {
        EXPECT_EQ(catalogue, c.catalogue);
    }
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PromoSheetAnswer,
    ::testing::Values(SheetCase{"StrayQuoteInAPlainCell",
                                "strayquote",
                                {"Sky Raiders", "Crystal Miner 5\" Edition", "Tiny Tanks", "Maze Fox, Deluxe",
                                 "Pixel Chef"},
                                0,
                                "promotion sheet: line 4 skipped: text follows a closing quote"},
                      SheetCase{"HeaderOnly", "headeronly", {}, 0, "promotion sheet: no game rows"},
                      SheetCase{"SignInPageSentAsOk", "webpage", {}, 0, "the answer is a web page"},
                      SheetCase{
                          "MoreRowsThanASheetHolds", "long", {}, 999, "promotion sheet: cut at 1000 rows"}),
    [](const auto& info) { return std::string(info.param.name); });

struct HostileCase {
    const char* name;
    const char* key;
    std::vector<std::string> catalogue;  // the games that must be read
    // Video files expected in the cache at the end; 0 where no sheet could be read or no download
    // was a whole video.
    size_t cachedVideos;
};

class PromoHostile : public PromoScenario, public ::testing::WithParamInterface<HostileCase> {};

// Every file the run leaves in its data folder, relative to it.
std::set<std::string> FilesUnder(const std::string& root) {
    std::set<std::string> files;
    std::error_code error;
    // The error_code forms do not throw: a missing folder gives an empty set, and an error on the
    // way ends the loop with the files found so far.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) {
            files.insert(fs::relative(it->path(), root).string());
        }
    }
    return files;
}

TEST_P(PromoHostile, EndsCleanlyInsideTheCacheFolderWithinTheFrameBudget) {
    const HostileCase& c = GetParam();
    // The full view is asked for even when the catalogue is empty, so that path must also end with
    // exit code 0.
    RunResult run = Run(c.key, "wait 2\npromo full Test\nwait 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& promo = run.state["promo"];
    EXPECT_EQ(Strings(promo["catalogue"]), c.catalogue);
    EXPECT_EQ(promo["cacheFiles"].size(), c.cachedVideos) << promo["cacheFiles"].dump();
    for (const std::string& file : FilesUnder(dir.File("data"))) {
        auto endsWith = [&file](const std::string& tail) {
            // The length is compared first because the subtraction is unsigned: a name shorter
            // than the tail would wrap round to a huge position.
            return file.size() >= tail.size() &&
                   file.compare(file.size() - tail.size(), tail.size(), tail) == 0;
        };
        // A cached video must lie in the cache folder under a sample package's name and end in one
        // of the two view names.
        bool video = file.rfind("MoreGameImageKV/com.zorvex.sample.", 0) == 0 &&
                     (endsWith("Small.mp4") || endsWith("Full.mp4"));
        // The prefix also lets through the side files that SQLite keeps next to its database, such
        // as a journal.
        bool ours = file.rfind("prefs.sqlite", 0) == 0 || video;
        EXPECT_TRUE(ours) << "unexpected file " << file;
    }
    // This path is beside the data folder, not in it, so the listing above could not have seen it.
    EXPECT_FALSE(fs::exists(dir.File("escape")));
    // The slowest single frame is measured, not the average, so one blocking call cannot hide
    // among many quick frames.
    EXPECT_LT(run.state["frameCost"]["slowestMs"].get<double>(), kFrameBudgetMs)
        << run.state["frameCost"].dump();
}

// In the order of the sheet, because the test compares the lists in order.
const std::vector<std::string> kAllGames = {"Sky Raiders", "Crystal Miner", "Tiny Tanks", "Maze Fox, Deluxe",
                                            "Pixel Chef"};

// The cases fail at different depths. A sheet that is too large, too slow or redirected gives no
// games and no videos; broken videos leave the five games but nothing in the cache; missing
// pictures, or a package id that climbs out of the folder, cost neither games nor videos.
INSTANTIATE_TEST_SUITE_P(Cases, PromoHostile,
                         ::testing::Values(HostileCase{"PackageIdClimbingOutOfTheFolder", "dotdot", kAllGames,
                                                       5},
                                           HostileCase{"FiftyMegabyteSheet", "huge", {}, 0},
                                           HostileCase{"SheetThatDrips", "drip", {}, 0},
                                           HostileCase{"SheetRedirected", "redirect", {}, 0},
                                           HostileCase{"TruncatedVideos", "truncated", kAllGames, 0},
                                           HostileCase{"VideosThatAreErrorPages", "errorpage", kAllGames, 0},
                                           HostileCase{"PicturesMissing", "missingpic", kAllGames, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::test
