// The simulated desktop ad networks: fill after a latency, overlays, what the simulated player does, and
// every event raised from the frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "platform/simulated/SimulatedPrimaryAdNetwork.h"
#include "platform/simulated/SimulatedSecondaryAdNetwork.h"

namespace zx {
namespace {

class SimulatedAds : public ::testing::Test {
  protected:
    // Short, known times that the waits in the tests are built around: 0.6 s is enough for a load
    // or an initialisation, and 1.2 s for both in a row or for a whole ad.
    SimulatedAdSettings Settings(const std::string& player) {
        SimulatedAdSettings s;
        s.player = player;
        s.loadLatency = 0.5;
        s.initLatency = 0.5;
        s.adLength = 1;
        s.closeAfter = 0.25;
        return s;
    }

    // Runs simulated time at 60 frames a second without really waiting. Adding 0.5 rounds to the
    // nearest frame, since a product such as 0.6 * 60 may fall just under 36 and would lose a
    // frame when cut. The flag is up during the step alone, which lets Note tell where an event
    // came from.
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            stepping = true;
            engine->Step(1.0 / 60);
            stepping = false;
        }
    }

    // Records an event and whether it came from inside a frame.
    std::function<void()> Note(const std::string& name) {
        // An event raised outside a frame gets a longer text, so the plain comparison of the list
        // fails and shows which one it was.
        return [this, name] { events.push_back(stepping ? name : name + " (outside a frame)"); };
    }

    bool Exists(const std::string& name) const { return engine->FindAnywhere(name) != nullptr; }

    Button* FindButton(const std::string& name) const {
        GameObject* object = engine->FindAnywhere(name);
        return object ? object->GetComponent<Button>() : nullptr;
    }

    // The networks are locals of the test bodies, so the engine exists before them and outlives
    // them.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<std::string> events;
    bool stepping = false;
};

// The load takes 0.5 s: not ready at 0.4, ready at 0.6. Showing uses the loaded ad up at once, so
// another show needs another load. The ad lasts 1 s and is gone after the 1.1 s waited here.
TEST_F(SimulatedAds, InterstitialLoadsAfterTheLatencyAndPlaysToItsEnd) {
    SimulatedPrimaryAdNetwork network(Settings("watch"));
    auto ad = network.CreateInterstitial("unit");
    ad->OnAdLoaded.Subscribe(Note("loaded"));
    ad->OnAdOpening.Subscribe(Note("opening"));
    ad->OnAdClosed.Subscribe(Note("closed"));
    ad->LoadAd();
    Seconds(0.4);
    EXPECT_FALSE(ad->IsLoaded());
    Seconds(0.2);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
    Seconds(0.1);
    EXPECT_TRUE(Exists("AdOverlayPrimary"));
    EXPECT_EQ(network.OnScreen().fullScreen, "interstitial");
    Seconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(network.OnScreen().fullScreen, "");
    EXPECT_FALSE(Exists("AdOverlayPrimary"));
}

TEST_F(SimulatedAds, NoFillFailsTheLoad) {
    SimulatedAdSettings settings = Settings("watch");
    // With a fill of 0 no load finds an ad. The single failure after a full second shows that the
    // network does not try again by itself.
    settings.fill = 0;
    SimulatedPrimaryAdNetwork network(settings);
    auto video = network.RewardedVideo();
    std::vector<std::string> failures;
    video->OnAdFailedToLoad.Subscribe([&](const std::string& why) { failures.push_back(why); });
    video->LoadAd("unit");
    Seconds(1);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(video->IsLoaded());
}

struct PlayerCase {
    const char* name;
    const char* player;
    std::vector<AdAction> actions;  // taken 0.1 s after the ad opens
    // Seconds that pass after the actions, before the events are compared.
    double watchFor;
    std::vector<std::string> expected;
};

// The fixture is already a gtest Test, so the parameter comes from the interface alone;
// TestWithParam would bring in a second Test base.
class SimulatedRewardedPlayer : public SimulatedAds, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(SimulatedRewardedPlayer, RaisesTheEventsOfWhatThePlayerDid) {
    const PlayerCase& c = GetParam();
    SimulatedPrimaryAdNetwork network(Settings(c.player));
    auto video = network.RewardedVideo();
    video->OnAdOpening.Subscribe(Note("opening"));
    video->OnAdRewarded.Subscribe(Note("rewarded"));
    video->OnAdClosed.Subscribe(Note("closed"));
    video->OnAdLeavingApplication.Subscribe(Note("leaving"));
    video->LoadAd("unit");
    Seconds(0.6);
    video->Show();
    Seconds(0.1);
    // The actions are given between frames, one straight after the other, and must each be
    // accepted. Their events come with the frames that follow, in the order of the actions.
    for (AdAction action : c.actions) {
        EXPECT_TRUE(network.Act(action));
    }
    Seconds(c.watchFor);
    EXPECT_EQ(events, c.expected);
}

// Closing after 0.25 s is before the 1 s ad ends, so there is no reward. A waiting player earns
// the reward at the end, yet the ad stays open, hence no close even after 3 s. The scripted reward
// also closes the ad, and the 2 s that follow show that reaching the ad's length does not reward a
// second time.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedRewardedPlayer,
    ::testing::Values(PlayerCase{"WatchToTheEnd", "watch", {}, 1.5, {"opening", "rewarded", "closed"}},
                      PlayerCase{"ClosesEarly", "close", {}, 1.5, {"opening", "closed"}},
                      PlayerCase{"WaitsForThePlayer", "wait", {}, 3, {"opening", "rewarded"}},
                      PlayerCase{"ScriptCloses", "wait", {AdAction::Close}, 2, {"opening", "closed"}},
                      PlayerCase{
                          "ScriptRewards", "wait", {AdAction::Reward}, 2, {"opening", "rewarded", "closed"}},
                      PlayerCase{"ScriptClicksAndCloses",
                                 "wait",
                                 {AdAction::Click, AdAction::Close},
                                 2,
                                 {"opening", "leaving", "closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The player waits, so nothing but the button can close the ad this early. The click comes from
// outside a frame: the list stays empty until the next frames raise the event.
TEST_F(SimulatedAds, CloseButtonOnTheOverlayClosesTheAd) {
    SimulatedPrimaryAdNetwork network(Settings("wait"));
    auto ad = network.CreateInterstitial("unit");
    ad->OnAdClosed.Subscribe(Note("closed"));
    ad->LoadAd();
    Seconds(0.6);
    ad->Show();
    Seconds(0.1);
    Button* close = FindButton("BtnCloseAd");
    ASSERT_NE(close, nullptr);
    close->Click();
    EXPECT_TRUE(events.empty());
    Seconds(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
}

// Destroyed while its load is pending, the ad must not report it later. The frames after the reset
// check that the network also runs on once the object itself is released.
TEST_F(SimulatedAds, DestroyedInterstitialRaisesNothing) {
    SimulatedPrimaryAdNetwork network(Settings("watch"));
    auto ad = network.CreateInterstitial("unit");
    ad->OnAdLoaded.Subscribe(Note("loaded"));
    ad->LoadAd();
    ad->Destroy();
    Seconds(1);
    EXPECT_TRUE(events.empty());
    ad.reset();
    Seconds(0.1);
}

// A click is refused until the banner has loaded. An accepted one raises its three events in later
// frames, while hiding, showing and destroying change the screen at once; showing again needs no
// new load.
TEST_F(SimulatedAds, PrimaryBannerIsAStripOnceLoadedAndItsClickLeavesTheApplication) {
    SimulatedPrimaryAdNetwork network(Settings("watch"));
    auto banner = network.CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
    banner->OnAdOpening.Subscribe(Note("opening"));
    banner->OnAdLeavingApplication.Subscribe(Note("leaving"));
    banner->OnAdClosed.Subscribe(Note("closed"));
    EXPECT_FALSE(network.ClickBanner());
    banner->LoadAd();
    Seconds(0.6);
    EXPECT_TRUE(network.OnScreen().banner);
    EXPECT_TRUE(Exists("AdBannerPrimary"));
    EXPECT_TRUE(network.ClickBanner());
    Seconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "leaving", "closed"}));
    banner->Hide();
    EXPECT_FALSE(network.OnScreen().banner);
    banner->Show();
    EXPECT_TRUE(network.OnScreen().banner);
    banner->Destroy();
    EXPECT_FALSE(network.OnScreen().banner);
}

class SimulatedSecondary : public SimulatedAds {
  protected:
    // The result is written as its number: in these tests 0 is a failure, 1 a skip and 2 a
    // finished ad. The finish alone is marked when it comes from outside a frame.
    void Listen(SimulatedSecondaryAdNetwork& network) {
        SecondaryAdsListener listener;
        listener.onReady = [this](const std::string& p) { events.push_back("ready " + p); };
        listener.onDidStart = [this](const std::string& p) { events.push_back("start " + p); };
        listener.onDidFinish = [this](const std::string& p, ShowResult r) {
            events.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)) +
                             (stepping ? "" : " (outside a frame)"));
        };
        network.SetListener(listener);
    }
};

// Loading begins once initialisation is done, so the placements need 0.5 + 0.5 s: not ready at
// 0.6, ready at 1.2. After a show the next load starts when the ad ends, about 1 s in, so its
// ready event is not yet in the list at 1.2 s but the placement is ready 0.6 s later.
TEST_F(SimulatedSecondary, PlacementsGetReadyAfterInitialisationAndAfterEachShow) {
    SimulatedSecondaryAdNetwork network(Settings("watch"));
    Listen(network);
    network.Initialize("game");
    EXPECT_FALSE(network.IsInitialized());
    Seconds(0.6);
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_FALSE(network.IsReady("video"));
    Seconds(0.6);
    EXPECT_TRUE(network.IsReady("video"));
    EXPECT_TRUE(network.IsReady("rewardedVideo"));
    EXPECT_FALSE(network.IsReady("banner"));
    network.Show("rewardedVideo");
    EXPECT_FALSE(network.IsReady("rewardedVideo"));
    Seconds(1.2);
    EXPECT_EQ(events, (std::vector<std::string>{"ready rewardedVideo", "ready video", "start rewardedVideo",
                                                "finish rewardedVideo 2"}));
    Seconds(0.6);
    EXPECT_TRUE(network.IsReady("rewardedVideo"));
}

TEST_F(SimulatedSecondary, ScriptResultsAndAShowThatIsNotReady) {
    SimulatedSecondaryAdNetwork network(Settings("wait"));
    Listen(network);
    // Showing before initialisation still answers with a failed finish and no start, and does so
    // in the next frame, not inside the call.
    network.Show("video");
    EXPECT_TRUE(events.empty());
    Seconds(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"finish video 0"});
    network.Initialize("game");
    Seconds(1.2);
    events.clear();
    // In each round 0.1 s opens the ad, the action ends it, and 0.6 s covers the 0.5 s reload,
    // without which the next show would fail as not ready.
    for (AdAction action : {AdAction::Skip, AdAction::Fail, AdAction::Finish}) {
        network.Show("video");
        Seconds(0.1);
        EXPECT_TRUE(network.Act(action));
        Seconds(0.6);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"start video", "finish video 1", "ready video", "start video",
                                                "finish video 0", "ready video", "start video",
                                                "finish video 2", "ready video"}));
    // The last ad has finished, so there is none for the action to work on.
    EXPECT_FALSE(network.Act(AdAction::Close));
}

TEST_F(SimulatedSecondary, BannerStripAndItsClickCallback) {
    SimulatedSecondaryAdNetwork network(Settings("watch"));
    int clicks = 0;
    // Asked for before initialisation, the banner does not appear even after 1 s, twice the load
    // latency. It has to be asked for again once the network is ready.
    network.ShowBanner("banner", {[&] { ++clicks; }});
    Seconds(1);
    EXPECT_FALSE(network.OnScreen().banner);
    network.Initialize("game");
    Seconds(0.6);
    network.ShowBanner("banner", {[&] { ++clicks; }});
    Seconds(0.6);
    EXPECT_TRUE(network.OnScreen().banner);
    EXPECT_TRUE(network.ClickBanner());
    EXPECT_EQ(clicks, 0);
    Seconds(0.1);
    EXPECT_EQ(clicks, 1);
    network.HideBanner(false);
    EXPECT_FALSE(network.OnScreen().banner);
    EXPECT_FALSE(network.ClickBanner());
}

TEST_F(SimulatedSecondary, UnsupportedNetworkNeverInitialises) {
    SimulatedAdSettings settings = Settings("watch");
    settings.supported = false;
    SimulatedSecondaryAdNetwork network(settings);
    EXPECT_FALSE(network.IsSupported());
    network.Initialize("game");
    // Twice the initialisation latency, so a late success would show.
    Seconds(1);
    EXPECT_FALSE(network.IsInitialized());
}

// Values out of range are brought back to the nearest limit: a fill of 2 becomes 1, a latency of
// -1 becomes 0. An unknown player falls back to the one in the given defaults, here "wait", and a
// known one replaces it.
TEST(SimulatedAdSettingsRead, LaysMembersOverDefaults) {
    SimulatedAdSettings defaults;
    defaults.player = "wait";
    auto s = SimulatedAdSettings::Read(
        nlohmann::json::parse(
            R"({"fill":2,"loadLatency":-1,"player":"dance","adLength":3,"supported":false})"),
        defaults);
    EXPECT_EQ(s.fill, 1);
    EXPECT_EQ(s.loadLatency, 0);
    EXPECT_EQ(s.player, "wait");
    EXPECT_EQ(s.adLength, 3);
    EXPECT_FALSE(s.supported);
    EXPECT_EQ(SimulatedAdSettings::Read(nlohmann::json::parse(R"({"player":"close"})"), defaults).player,
              "close");
}

}  // namespace
}  // namespace zx
