// The facade's launch: which record is in force after each start-up branch, and when the networks start.
#include "core/DateText.h"
#include "tests/services/ads/AdsFixture.h"

namespace zx::test {
namespace {

using APILaunch = AdsTest;

// The first launch writes the build record to the store under "APIInfo". Relaunch keeps that
// store, so on the second launch the stored "first" wins over the new build's "second".
TEST_F(APILaunch, StoredRecordFirstWrittenThenReadOnTheNextLaunch) {
    APIInfo first = BothNetworks();
    first.ID_FULL = "first";
    API* api = StartedApi(first);
    ASSERT_TRUE(api->apiInfoCurrent);
    EXPECT_EQ(*api->apiInfoCurrent, first);
    EXPECT_EQ(Prefs::GetString("APIInfo"), first.ToText());
    EXPECT_EQ(primary->initializedWith, std::vector<std::string>{"app-1"});
    EXPECT_EQ(secondary->initializedWith, std::vector<std::string>{"game-1"});

    Relaunch();
    // Only ID_FULL differs between the two records, so that one field tells which record is in
    // force and which unit the interstitial was requested with.
    APIInfo changedBuild = BothNetworks();
    changedBuild.ID_FULL = "second";
    api = StartedApi(changedBuild);
    EXPECT_EQ(*api->apiInfoCurrent, first);
    EXPECT_EQ(primary->LastInterstitial()->unitId, "first");
}

// Text that does not parse must not block the launch. The build record takes over and also
// replaces the damaged text, so the next launch reads a good record.
TEST_F(APILaunch, DamagedStoredRecordFallsBackToTheBuildRecord) {
    Prefs::SetString("APIInfo", "{not json");
    API* api = StartedApi();
    EXPECT_EQ(*api->apiInfoCurrent, BothNetworks());
    EXPECT_EQ(Prefs::GetString("APIInfo"), BothNetworks().ToText());
}

TEST_F(APILaunch, NetworksStartOnlyOnceTheDeviceIsOnline) {
    device->reachability = NetworkReachability::NotReachable;
    API* api = MakeApi();
    // Thirty offline frames give a single log line: the wait is announced once, not on each frame.
    Frames(30);
    EXPECT_FALSE(api->IsAdsInited);
    EXPECT_EQ(LogCount("Start Wait Internet"), 1);
    device->reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    Frames(2);
    EXPECT_TRUE(api->IsAdsInited);
    EXPECT_EQ(LogCount("AdsInited"), 1);
}

// An empty remote value counts as no value. The build record's text goes in as the default and
// into the store before the fetch, and it is still in force after the empty answer.
TEST_F(APILaunch, RemoteConfigurationWithAnEmptyValueKeepsTheDefaultText) {
    API* api = MakeApi(BothNetworks(), [](API& a) { a.isUsingFirebaseRemoteConfig = true; });
    Frames(2);
    remoteConfig->AnswerDependencies(DependencyStatus::Available);
    EXPECT_TRUE(api->IsFirebaseInitSuccess);
    EXPECT_EQ(remoteConfig->defaults.at("APIInfo_android"), BothNetworks().ToText());
    EXPECT_EQ(Prefs::GetString("APIInfo"), BothNetworks().ToText());
    // Comparing the whole vector checks two things: exactly one fetch was made, and its cache
    // expiry was 0.
    ASSERT_EQ(remoteConfig->fetchExpiries, std::vector<double>{0});
    // With the defaults cleared, the fake can no longer hand the build text back through them when
    // the empty value is read.
    remoteConfig->defaults.clear();
    remoteConfig->AnswerFetch(FetchStatus::Success, {{"APIInfo_android", ""}});
    EXPECT_EQ(remoteConfig->activations, 1);
    Frames(4);
    EXPECT_TRUE(api->IsAPIInited);
    EXPECT_TRUE(api->IsAdsInited);
    EXPECT_EQ(*api->apiInfoCurrent, BothNetworks());
    EXPECT_EQ(Prefs::GetString("APIInfo"), BothNetworks().ToText());
}

// Carriage returns are removed even inside a quoted value, so "remote\r-unit" becomes
// "remote-unit", while line feeds stay. What is stored is the cleaned text itself, not the record
// written out again.
TEST_F(APILaunch, RemoteConfigurationRecordIsCleanedOfCarriageReturnsAndStored) {
    API* api = MakeApi(BothNetworks(), [](API& a) { a.isUsingFirebaseRemoteConfig = true; });
    Frames(1);
    remoteConfig->AnswerDependencies(DependencyStatus::Available);
    remoteConfig->AnswerFetch(
        FetchStatus::Success,
        {{"APIInfo_android", "{\r\n\"ID_FULL\":\"remote\r-unit\",\r\n\"IsUseAdmob\":true}"}});
    Frames(4);
    // The expected record starts from a plain APIInfo, not BothNetworks(): fields the remote text
    // leaves out take their defaults and are not filled from the build record.
    APIInfo expected;
    expected.ID_FULL = "remote-unit";
    expected.IsUseAdmob = true;
    EXPECT_EQ(*api->apiInfoCurrent, expected);
    EXPECT_EQ(Prefs::GetString("APIInfo"), "{\n\"ID_FULL\":\"remote-unit\",\n\"IsUseAdmob\":true}");
    EXPECT_EQ(
        LogCount(
            "FirebaseRemote - key APIInfo_android\n{\n\"ID_FULL\":\"remote-unit\",\n\"IsUseAdmob\":true}"),
        1);
}

TEST_F(APILaunch, FailedFetchIsNotActivatedAndTheStoredTextIsRead) {
    APIInfo stored = BothNetworks();
    // The value 9 marks the stored record, so the last check can tell it from the build record.
    stored.maxClickFull = 9;
    Prefs::SetString("APIInfo", stored.ToText());
    API* api = MakeApi(BothNetworks(), [](API& a) { a.isUsingFirebaseRemoteConfig = true; });
    Frames(1);
    remoteConfig->AnswerDependencies(DependencyStatus::Available);
    remoteConfig->AnswerFetch(FetchStatus::Failure);
    EXPECT_EQ(remoteConfig->activations, 0);
    Frames(4);
    EXPECT_EQ(*api->apiInfoCurrent, stored);
}

// The remote text is parsed before it may replace the stored one. A broken answer therefore leaves
// the build text in the store and the build record in force.
TEST_F(APILaunch, UnparsableRemoteRecordIsNotStored) {
    API* api = MakeApi(BothNetworks(), [](API& a) { a.isUsingFirebaseRemoteConfig = true; });
    Frames(1);
    remoteConfig->AnswerDependencies(DependencyStatus::Available);
    remoteConfig->AnswerFetch(FetchStatus::Success, {{"APIInfo_android", "[broken"}});
    Frames(4);
    EXPECT_EQ(*api->apiInfoCurrent, BothNetworks());
    EXPECT_EQ(Prefs::GetString("APIInfo"), BothNetworks().ToText());
}

// Completed and succeeded are separate flags. When the dependencies are unavailable only the first
// is set, and nothing after it happens: no fetch, no stored record, and no network start even
// after 60 frames online.
TEST_F(APILaunch, MissingRemoteConfigurationDependenciesNeverStartTheNetworks) {
    API* api = MakeApi(BothNetworks(), [](API& a) { a.isUsingFirebaseRemoteConfig = true; });
    Frames(1);
    remoteConfig->AnswerDependencies(DependencyStatus::Unavailable);
    Frames(60);
    EXPECT_TRUE(api->IsFirebaseInitCompleted);
    EXPECT_FALSE(api->IsFirebaseInitSuccess);
    EXPECT_TRUE(remoteConfig->fetchExpiries.empty());
    EXPECT_FALSE(api->IsAdsInited);
    EXPECT_FALSE(Prefs::HasKey("APIInfo"));
}

// On this branch the networks wait for an update, and each update runs the start again, hence two
// "AdsInited" lines. An empty value in the second update keeps the record from the first.
TEST_F(APILaunch, RemoteSettingsUpdatesEachStartTheNetworksWithoutWritingTheStore) {
    API* api = MakeApi(BothNetworks(), [](API& a) { a.isUsingVireoRemoteConfig = true; });
    Frames(2);
    EXPECT_FALSE(api->IsAdsInited);
    APIInfo remote = BothNetworks();
    remote.ID_FULL = "remote";
    remoteSettings->Update({{"APIInfo_android", remote.ToText()}});
    EXPECT_TRUE(api->IsAdsInited);
    EXPECT_EQ(*api->apiInfoCurrent, remote);
    remoteSettings->Update({{"APIInfo_android", ""}});
    EXPECT_EQ(*api->apiInfoCurrent, remote);
    EXPECT_EQ(LogCount("AdsInited"), 2);
    EXPECT_FALSE(Prefs::HasKey("APIInfo"));
}

// Unlike the remote configuration branch, this text is parsed as it comes. A raw carriage return
// inside a JSON string is invalid, so the build record is used, and an update without the key
// changes nothing.
TEST_F(APILaunch, RemoteSettingsKeepCarriageReturnsSoADamagedTextGivesTheBuildRecord) {
    API* api = MakeApi(BothNetworks(), [](API& a) { a.isUsingVireoRemoteConfig = true; });
    Frames(1);
    remoteSettings->Update({{"APIInfo_android", "{\"ID_FULL\":\"remote\r-unit\"}"}});
    EXPECT_EQ(*api->apiInfoCurrent, BothNetworks());
    remoteSettings->Update({});
    EXPECT_EQ(*api->apiInfoCurrent, BothNetworks());
}

// Two updates start the networks twice. If the second start added its handlers beside the first
// ones, a single reward would give two answers and a single click would count as two.
TEST_F(APILaunch, RepeatedStartsAnswerARewardOnlyOnce) {
    API* api = MakeApi(BothNetworks(), [](API& a) { a.isUsingVireoRemoteConfig = true; });
    Frames(1);
    remoteSettings->Update({});
    remoteSettings->Update({});
    FillPrimary();
    int answers = 0;
    api->ShowRewardedVideo("", [&](bool) { ++answers; });
    primary->rewarded->OnAdOpening.Raise();
    primary->rewarded->OnAdLeavingApplication.Raise();
    primary->rewarded->Reward();
    primary->rewarded->Close();
    Frames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(api->countClickVideo(), 1);
}

TEST_F(APILaunch, LaterFacadeDestroysItselfAndTheFirstKeepsItsState) {
    API* first = StartedApi();
    // This flag is a marker: if a later facade took over or reset the state, it would read false
    // again.
    first->IsAdsLeaveApp = true;
    API* second = MakeApi();
    Frames(3);
    EXPECT_EQ(API::Ins, first);
    EXPECT_TRUE(first->IsAdsLeaveApp);
    EXPECT_EQ(engine->FindRoot("API")->GetComponent<API>(), first);
    EXPECT_EQ(LogCount("AdsInited"), 1);
    (void)second;
}

TEST_F(APILaunch, FacadeSurvivesSceneChanges) {
    // Both scenes have empty builders, so the facade found after the change can only be the one
    // that was carried over.
    engine->Scenes().Register("loading", [] {});
    engine->Scenes().Register("home", [] {});
    engine->Scenes().LoadSceneNow("loading");
    API* api = StartedApi();
    engine->Scenes().LoadScene("home");
    Frames(2);
    EXPECT_EQ(API::Ins, api);
    EXPECT_TRUE(api->IsAfterLoadShowAds);
}

}  // namespace
}  // namespace zx::test
