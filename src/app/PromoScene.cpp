/*
 * Sets up the game's promotion of other titles, the rating prompt and the note shown after
 * sharing, all from the device settings. SetUpPromo runs first: it picks a video player factory
 * and installs the media and review services that the later steps draw on. BuildPromoParts then
 * makes the manager and an overlay kept across scene loads, unless a manager already exists, and
 * adds a small view to the menu panel it is given. Buttons reach their views through Ref handles,
 * while two behaviours on the overlay switch the note and the prompt on and off each frame.
 */
#include "app/PromoScene.h"

#include "app/ScreensWidgets.h"
#include "app/automation/StateDump.h"
#include "core/Log.h"
#include "core/json/JsonReader.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "platform/device/DeviceSettings.h"
#include "platform/media/MediaServices.h"
#include "platform/media/desktop/StbPictureDecoder.h"
#include "platform/simulated/SimulatedReviewService.h"
#if ZORVEX_DESKTOP_VIDEO
#include "platform/media/desktop/FfmpegVideoPlayer.h"
#endif
#include "platform/media/TimedVideoPlayer.h"
#include "services/ads/API.h"
#include "services/promo/MoregameFull.h"
#include "services/promo/MoregameItemUi.h"
#include "services/promo/MoregameManager.h"
#include "services/store/StoreLinks.h"
#include "services/store/TestRateApp.h"

namespace zx {
namespace {

using namespace screens;
using namespace screens::palette;
using DeviceSettings::GetBool;
using DeviceSettings::GetNumber;
using DeviceSettings::GetText;
using DeviceSettings::Section;

// Above the screens (10), below the simulated ads' overlay.
constexpr int kPromoSortingOrder = 40;
constexpr int kSmallVideoSlots = 2;
// Counted on real time since start-up, so the note's stay does not depend on game time.
constexpr double kShareNoteSeconds = 2.5;
// A window's videos: the browser page has no video decoder.
#if ZORVEX_DESKTOP_VIDEO
constexpr const char* kWindowPlayer = "ffmpeg";
#else
// VideoPlayers returns null for this name, so falling back to it installs no player factory.
constexpr const char* kWindowPlayer = "none";
#endif

// The "promo" section: every member known and within its range, or the defaults with a log line naming the
// first fault.
PromoSettings ReadPromoSettings(const nlohmann::json& promo) {
    PromoSettings defaults;
    json::JsonReader reader(promo);
    // This list has to name the whole section, including keys read elsewhere with GetText, GetBool
    // and GetNumber (enabled, sheetKey, gridId, videoPlayer and the two fake timings). A key left
    // out here would count as unknown and throw every setting back to its default.
    reader.ObjectWith({"enabled", "sheetHost", "sheetKey", "gridId", "sheetTimeout", "mediaTimeout",
                       "sheetMaxBytes", "pictureMaxBytes", "pictureMaxSide", "maxPictureFetches",
                       "videoMaxBytes", "cacheMaxBytes", "videoPlayer", "fakePrepareAfter", "fakeLength"});
    PromoSettings s;
    s.sheetHost = reader.StringOr("sheetHost", defaults.sheetHost);
    s.sheetTimeout = reader.NumberOr("sheetTimeout", defaults.sheetTimeout, 1, 60);
    s.mediaTimeout = reader.NumberOr("mediaTimeout", defaults.mediaTimeout, 1, 300);
    s.sheetMaxBytes = reader.IntOr("sheetMaxBytes", int(defaults.sheetMaxBytes), 1, 16 << 20);
    s.pictureMaxBytes = reader.IntOr("pictureMaxBytes", int(defaults.pictureMaxBytes), 1, 32 << 20);
    s.pictureMaxSide = reader.IntOr("pictureMaxSide", defaults.pictureMaxSide, 1, 8192);
    s.maxPictureFetches = reader.IntOr("maxPictureFetches", defaults.maxPictureFetches, 1, 16);
    // Read as a double because the cache limit below goes up to 1ull << 32, which is 4294967296
    // and too big for a 32-bit int. A double holds whole numbers of this size exactly.
    s.videoMaxBytes =
        uint64_t(reader.NumberOr("videoMaxBytes", double(defaults.videoMaxBytes), 1, 1ull << 30));
    s.cacheMaxBytes =
        uint64_t(reader.NumberOr("cacheMaxBytes", double(defaults.cacheMaxBytes), 1, 1ull << 32));
    // One fault drops the whole set, so a section with a good sheetTimeout and a bad
    // pictureMaxSide uses the default for both.
    if (!reader.Ok()) {
        Log::Info("settings: promo." + reader.Fault() + "; promotion defaults used");
        return defaults;
    }
    return s;
}

// The player comes from MediaServices, so SetUpPromo must have installed the services before a
// slot is made. The slot shares its player's target texture.
std::shared_ptr<MoregameVideoItem> NewSlot() {
    auto slot = std::make_shared<MoregameVideoItem>();
    slot->videoPlayer = MediaServices::NewPlayer();
    slot->texture = slot->videoPlayer->targetTexture;
    return slot;
}

// Shows a short note at the foot of the screen after the game's link went to the clipboard.
class ShareNote : public Behaviour {
  public:
    Ref<GameObject> note;

    void Start() override {
        if (API::Ins) {
            api_ = API::Ins;
            // The handler captures this component, so OnDestroy has to take it off before the
            // component goes. The API it subscribed to is kept in api_, so the removal goes to
            // that same object even if API::Ins has changed since.
            subscription_ = API::Ins->onShared.Subscribe([this](const std::string&) { Show(); });
        }
    }
    void OnDestroy() override {
        if (api_) {
            api_->onShared.Unsubscribe(subscription_);
        }
    }
    void Update() override {
        if (note && note->activeSelf() && Time::realtimeSinceStartup >= hideAt_) {
            note->SetActive(false);
        }
    }
    // A second share while the note is up moves the deadline on: shares at 10.0 s and 11.5 s keep
    // it up until the first frame at or after 14.0 s.
    void Show() {
        if (note) {
            note->SetActive(true);
            hideAt_ = Time::realtimeSinceStartup + kShareNoteSeconds;
        }
    }

  private:
    Ref<API> api_;
    Event<const std::string&>::Id subscription_ = 0;
    double hideAt_ = 0;
};

// The simulated review service's prompt: up while a launched flow waits for the player's answer.
class ReviewPrompt : public Behaviour {
  public:
    Ref<GameObject> panel;

    void Update() override {
        // With any other review service installed the cast gives null, and this panel stays as it
        // is.
        auto* service = dynamic_cast<SimulatedReviewService*>(&Review::Get());
        if (!service) {
            return;
        }
        // Ticked before the panel is compared, so a prompt that this tick raises or ends is shown
        // or hidden in the same frame.
        service->Tick(Time::realtimeSinceStartup);
        if (panel && panel->activeSelf() != service->IsPromptShown()) {
            panel->SetActive(service->IsPromptShown());
        }
    }
    // Static, so the prompt's buttons need no pointer to the component; the service is looked up
    // at the moment of the tap.
    static void Answer(bool rated) {
        if (auto* service = dynamic_cast<SimulatedReviewService*>(&Review::Get())) {
            service->Answer(rated);
        }
    }
};

MoregameFull* BuildFullView(GameObject* canvas, const std::string& name) {
    GameObject* root = Node(canvas, name);
    auto* view = root->AddComponent<MoregameFull>();
    // The click handlers hold this Ref rather than the raw pointer and test it first, so a click
    // after the view is gone does nothing.
    Ref<MoregameFull> ref(view);
    Image* black = AddBackdrop(root, "ImgBlack", "", {0, 0, 0, 0.92f});
    view->imgBlack = black->gameObject;
    GameObject* icon = Node(root, "IconView", {0, -20});
    auto* raw = icon->AddComponent<RawImage>();
    raw->size = {1000, 1560};
    icon->AddComponent<Button>()->onClick.Subscribe([ref] {
        if (ref) {
            ref->OnClick();
        }
    });
    view->IconView = raw;
    view->GameName = AddText(root, "GameName", {-60, 850}, "", 64, kWhite);
    // 44 px in the frame of a 360 x 800 phone.
    GameObject* close =
        AddButton(root, "CloseMoregameFull", {440, 840}, {140, 140}, "button_red", kRed, [ref] {
            if (ref) {
                ref->OnClickClose();
            }
        });
    AddIcon(close, "Icon", {0, 0}, {80, 80}, "icon_close");
    // Above the banner strip along the bottom edge (150 units), which would otherwise cover it.
    view->platformStore = AddImage(root, "PlatformStore", {0, -720}, {640, 140}, "button_green", kGreen);
    AddText(root, "PlatformStoreLabel", {0, -716}, "GET IT ON THE STORE", 52, kWhite);
    view->platformStoreSprites = {"button_green"};
    root->SetActive(false);
    return view;
}

void BuildReviewPrompt(GameObject* canvas) {
    GameObject* panel = Node(canvas, "ReviewPrompt");
    AddBackdrop(panel, "BgReview", "", {0, 0, 0, 0.6f});
    AddImage(panel, "Card", {0, 0}, {860, 560}, "panel", kCream)->raycastTarget = false;
    AddText(panel, "Title", {0, 170}, "ENJOYING ZORVEX?", 66, kNavy, false);
    AddText(panel, "Stars", {0, 50}, "* * * * *", 80, kGold);
    GameObject* rate = AddButton(panel, "BtnReviewRate", {-190, -150}, {340, 150}, "button_green", kGreen,
                                 [] { ReviewPrompt::Answer(true); });
    AddText(rate, "Label", {0, 4}, "RATE", 60, kWhite);
    GameObject* later = AddButton(panel, "BtnReviewLater", {190, -150}, {340, 150}, "button_blue", kBlue,
                                  [] { ReviewPrompt::Answer(false); });
    AddText(later, "Label", {0, 4}, "NOT NOW", 56, kWhite);
    panel->SetActive(false);
    // The component sits on the canvas and not on the panel it hides, as its Update is what brings
    // the panel back. ShareNote is placed the same way.
    canvas->AddComponent<ReviewPrompt>()->panel = panel;
}

void BuildShareNote(GameObject* canvas) {
    GameObject* note = Node(canvas, "ShareNote", {0, -700});
    AddImage(note, "Pill", {0, 0}, {760, 120}, "panel_header", kNavyGlass)->raycastTarget = false;
    AddText(note, "Label", {0, 4}, "LINK COPIED TO THE CLIPBOARD", 46, kWhite);
    note->SetActive(false);
    canvas->AddComponent<ShareNote>()->note = note;
}

// Runs once, while there is no MoregameManager. The settings are loaded afresh here, apart from
// the load in SetUpPromo.
void BuildLastingParts() {
    nlohmann::json settings = DeviceSettings::Load();
    nlohmann::json promo = Section(settings, "promo");
    nlohmann::json store = Section(settings, "store");
    std::string storeHost = GetText(store, "host", "play.google.com");

    GameObject* managerObject = NewObject("MoregameManager");
    auto* manager = managerObject->AddComponent<MoregameManager>();
    manager->settings = ReadPromoSettings(promo);
    manager->APP_LINK = StoreLinks::AppPageAddress(storeHost, "");
    manager->AndroidSheetId = GetText(promo, "sheetKey", "");
    manager->AndroidSheetIdIOS = manager->AndroidSheetId;
    manager->GridId = GetText(promo, "gridId", "0");
    // Without an explicit "enabled", promotion is on just when a sheet key is set. An explicit
    // value wins either way.
    manager->loadOnStart = GetBool(promo, "enabled", !manager->AndroidSheetId.empty());
    for (int i = 0; i < kSmallVideoSlots; ++i) {
        manager->smallMoreGameVideos.push_back(NewSlot());
    }
    manager->fullMoreGameVideos = NewSlot();

    GameObject* overlay = NewObject("PromoOverlay");
    overlay->AddComponent<Canvas>()->sortingOrder = kPromoSortingOrder;
    // The full views, the prompt and the note are children of this overlay, so this one call keeps
    // them all through scene changes.
    Engine::Get().DontDestroyOnLoad(overlay);
    // Both views have the same layout from the same builder; only the object names differ.
    manager->verFull = BuildFullView(overlay, "MoregameFull");
    manager->horFull = BuildFullView(overlay, "MoregameFullHor");
    BuildReviewPrompt(overlay);
    BuildShareNote(overlay);
    overlay->AddComponent<TestRateApp>();

    if (API::Ins) {
        API::Ins->isUseMoreGame = manager->loadOnStart;
        API::Ins->storeHost = storeHost;
        API::Ins->packageId = GetText(store, "packageId", "");
        std::string developer = GetText(store, "developerId", "");
        // With no developer id set, the API keeps the "more games" addresses it already has.
        if (!developer.empty()) {
            API::Ins->URL_MORE_ANDROID = "https://" + storeHost + "/store/apps/dev?id=" + developer;
            API::Ins->URL_MORE_IOS = API::Ins->URL_MORE_ANDROID;
        }
    }
}

// Above the banner strip along the menu's foot, under the levels and settings buttons.
void BuildSmallView(GameObject* panelMain) {
    // A child of the menu panel, not of the lasting overlay, so it is built again for each panel
    // passed in.
    GameObject* root = Node(panelMain, "MoregameItemUi", {0, -720});
    auto* view = root->AddComponent<MoregameItemUi>();
    Ref<MoregameItemUi> ref(view);
    GameObject* icon = Node(root, "IconView", {-230, 0});
    auto* raw = icon->AddComponent<RawImage>();
    raw->size = {170, 170};
    icon->AddComponent<Button>()->onClick.Subscribe([ref] {
        if (ref) {
            ref->OnClick();
        }
    });
    view->IconView = raw;
    GameObject* plate = Node(root, "NamePlate", {70, 0});
    AddImage(plate, "Plate", {0, 0}, {420, 110}, "panel_header", kNavy);
    // The name plate is a second button beside the picture, and both lead to the same OnClick.
    plate->AddComponent<Button>()->onClick.Subscribe([ref] {
        if (ref) {
            ref->OnClick();
        }
    });
    view->GameName = AddText(plate, "GameName", {0, 4}, "", 44, kWhite);
    // 44 px wide on a 360 px phone, right of the name and below the settings button.
    GameObject* close =
        AddButton(root, "CloseMoregameItem", {408, 20}, {132, 132}, "button_red", kRed, [ref] {
            if (ref) {
                ref->OnClickClose();
            }
        });
    AddIcon(close, "Icon", {0, 0}, {72, 72}, "icon_close");
    view->CloseButton = close;
}

// The players of `name`: "ffmpeg" (the desktop's), "fake" (prepared and ended on a timer) or "none" (the
// views show pictures only); null for "none" and for a player this build does not have.
MediaServices::PlayerFactory VideoPlayers(const std::string& name, const nlohmann::json& promo) {
    if (name == "fake") {
        // Out-of-range timings are pulled to the nearest limit instead of being refused: a
        // fakePrepareAfter of 90 becomes 60, and -1 becomes 0. Each player the factory makes gets
        // the same two values.
        double prepareAfter = std::clamp(GetNumber(promo, "fakePrepareAfter", 0.5), 0.0, 60.0);
        double length = std::clamp(GetNumber(promo, "fakeLength", 4.0), 0.0, 600.0);
        return [prepareAfter, length] { return std::make_unique<TimedVideoPlayer>(prepareAfter, length); };
    }
#if ZORVEX_DESKTOP_VIDEO
    if (name == "ffmpeg") {
        return [] { return std::make_unique<FfmpegVideoPlayer>(); };
    }
#endif
    return nullptr;
}

}  // namespace

std::string DefaultVideoPlayer(const RunOptions& options) {
    return options.headless ? "fake" : kWindowPlayer;
}

void SetUpPromo(SceneManager&, const RunOptions& options) {
    nlohmann::json settings = DeviceSettings::Load();
    nlohmann::json promo = Section(settings, "promo");
    std::string player = GetText(promo, "videoPlayer", DefaultVideoPlayer(options));
    MediaServices::PlayerFactory players = VideoPlayers(player, promo);
    // A null factory means either "none", which is a valid choice, or a name this build lacks, and
    // only the second is logged. For example, "ffmpeg" without desktop video is logged, then falls
    // back to "none" and stays null.
    if (!players && player != "none") {
        Log::Info("settings: promo.videoPlayer '" + player + "' is not a player of this build; " +
                  kWindowPlayer + " used");
        players = VideoPlayers(kWindowPlayer, promo);
    }
    MediaServices::Install(std::make_unique<StbPictureDecoder>(), std::move(players));
    SimulatedReviewSettings reviewDefaults;
    Review::Install(std::make_unique<SimulatedReviewService>(
        SimulatedReviewSettings::Read(Section(settings, "review"), reviewDefaults)));
    StateDump::Register("promo", PromoState);
}

void BuildPromoParts(GameObject* panelMain) {
    // The menu can be built many times in a run, but the manager and overlay must exist only once.
    // A null panelMain still gets these lasting parts, without the small view.
    if (!MoregameManager::Ins) {
        BuildLastingParts();
    }
    if (panelMain) {
        BuildSmallView(panelMain);
    }
}

}  // namespace zx
