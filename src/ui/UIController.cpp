#include "ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Prefs.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/board/BoardView.h"
#include "game/chase/ChaseLevel.h"
#include "game/common/ArcPath.h"
#include "game/common/CanvasScale.h"
#include "game/common/Saturating.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"
#include "game/route/LevelController.h"
#include "services/ads/API.h"

namespace zx {
namespace {

constexpr double kFadeSeconds = 0.5;
constexpr double kSlideSeconds = 0.35;
constexpr float kPanelHiddenY = -1300;
constexpr int kFirstWinCoins = 30;
constexpr int kReplayWinCoins = 2;
constexpr float kCoinArcRadius = 5 * kCanvasUnitsPerWorldUnit;
constexpr float kCoinFlightSeconds = 0.5;
constexpr double kCoinInterval = 0.1;

constexpr Color kClear{0, 0, 0, 0};
constexpr Color kBlack{0, 0, 0, 1};
constexpr double kSceneFadeSeconds = 0.35;
constexpr Vector3 kSkipAsideAt{360, 470, 0};
constexpr float kSkipAsideScale = 0.7f;
constexpr double kSkipMoveSeconds = 0.3;
constexpr float kSwitchPopScale = 1.15f;
constexpr double kSwitchPopSeconds = 0.08;

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}

void SetSprite(const Ref<Image>& image, const std::string& sprite) {
    if (image) {
        image->sprite = sprite;
    }
}

SoundController* Sound() {
    return SoundController::Ins;
}

void PlaySound(int id) {
    if (Sound()) {
        Sound()->PlaySound(id, 1);
    }
}

// "pop up" once, then "idle" for as long as the view lives.
void PlayBanner(const Ref<SkeletonAnimation>& view) {
    if (!view) {
        return;
    }
    auto entry = view->SetAnimation(0, "pop up", false);
    if (!entry) {
        return;
    }
    entry->Complete = [view](TrackEntry&) {
        if (view) {
            view->SetAnimation(0, "idle", true);
        }
    };
}

// A switch that changes gives a short pop, so the change is seen as well as the new picture.
void PopSwitch(const Ref<Image>& image) {
    if (!image) {
        return;
    }
    Transform& at = image->gameObject->transform;
    DOKill(image->gameObject);
    at.localScale = Vector3::One();
    DOScale(at, Vector3{kSwitchPopScale, kSwitchPopScale, 1}, kSwitchPopSeconds)
        .SetEase(Ease::OutQuad)
        .SetLoops(2, LoopType::Yoyo);
}

// Runs `then` after an interstitial when one is ready, otherwise at once.
void AfterInterstitial(std::function<void()> then) {
    if (API::Ins && API::Ins->IsInterstitialAvailable()) {
        API::Ins->ShowInterstitial("", then);
        return;
    }
    then();
}

// Runs `onReward` only when a rewarded video was shown and earned.
void AfterRewardedVideo(std::function<void()> onReward) {
    if (!API::Ins || !API::Ins->IsRewardVideoAvailable()) {
        return;
    }
    API::Ins->ShowRewardedVideo("", [onReward = std::move(onReward)](bool earned) {
        if (earned) {
            onReward();
        }
    });
}

// The level to play as the counters stand, after any advance.
void LoadCurrentLevel() {
    if (GameManager::Ins) {
        GameManager::Ins->LoadLevel(GameManager::Ins->curLevel);
    }
}

}  // namespace

UIController* UIController::Ins = nullptr;

void UIController::Awake() {
    Ins = this;
}

void UIController::Start() {
    FollowLevels();
    ShowMainMenu();
    SetCoin(0);
}

void UIController::Update() {
    FollowBoardFight();
}

// A board's fight slides the board down under the Skip button; for that while the button goes, smaller,
// to the empty corner under the top bar. It comes back at once with the next board: sliding back, it would
// cross the new board and take the presses meant for its buttons.
void UIController::FollowBoardFight() {
    GameObject* skip = btnSkip.Get();
    bool fighting = BoardView::Ins && BoardView::Ins->IsFighting();
    if (!skip || fighting == skipAside_) {
        return;
    }
    if (!skipAside_) {
        skipRestAt_ = skip->transform.localPosition;
    }
    skipAside_ = fighting;
    DOKill(skip);
    if (!fighting) {
        skip->transform.localPosition = skipRestAt_;
        skip->transform.localScale = Vector3::One();
        return;
    }
    DOLocalMove(skip->transform, kSkipAsideAt, kSkipMoveSeconds);
    DOScale(skip->transform, Vector3{kSkipAsideScale, kSkipAsideScale, 1}, kSkipMoveSeconds);
}

void UIController::FollowLevels() {
    followed_ = GameManager::Ins;
    if (!followed_) {
        return;
    }
    wonId_ = followed_->OnLevelWon.Subscribe([this](int) { ShowWin(); });
    lostId_ = followed_->OnLevelLost.Subscribe([this](int) { ShowLose(); });
    loadedId_ = followed_->OnLevelLoaded.Subscribe([this](int level, bool board) {
        if (GameObject* hint = btnHint.Get()) {
            hint->SetActive(!board);
        }
        ShowLevel(level);
        ShowProgressGp(level);
    });
}

void UIController::LeaveLevels() {
    // The manager may already be gone when the scene is torn down; its events went with it.
    if (!followed_ || followed_ != GameManager::Ins) {
        return;
    }
    followed_->OnLevelWon.Unsubscribe(wonId_);
    followed_->OnLevelLost.Unsubscribe(lostId_);
    followed_->OnLevelLoaded.Unsubscribe(loadedId_);
    followed_ = nullptr;
}

// Flights stop with this object and their coins never land.
void UIController::OnDisable() {
    coinsInFlight_ = 0;
}

void UIController::OnDestroy() {
    LeaveLevels();
    if (Ins == this) {
        Ins = nullptr;
    }
}

void UIController::PlayClick() {
    PlaySound(SoundId::kClick);
}

void UIController::LogLevelEvent(const std::string& prefix) {
    if (API::Ins && GameManager::Ins) {
        API::Ins->LogEvent(prefix + std::to_string(GameManager::Ins->curLevel));
    }
}

void UIController::ShowMainMenu() {
    if (Sound()) {
        Sound()->PlayMusic(MusicId::kMenu, 1, true);
    }
    Show(panelMain, true);
    PlayBanner(logo);
    // Coins still in flight count up to the stored balance when they land.
    SetText(txtCoinMain,
            std::to_string(SaturatingAdd(Prefs::GetInt(GameManager::CoinPref, 0), -int64_t{coinsInFlight_})));
    int limit = GameManager::Ins ? GameManager::Ins->limitLevel : 0;
    SetText(txtLevelMain,
            "LEVEL " + std::to_string(Prefs::GetInt(GameManager::LvPref, 1)) + "/" + std::to_string(limit));
    if (txtSaveNote) {
        txtSaveNote->gameObject->SetActive(Prefs::SavingFails());
    }
}

void UIController::BtnStart() {
    StartLevel(GameManager::Ins ? GameManager::Ins->curLevel : 1);
}

void UIController::StartLevel(int level) {
    PlayClick();
    Show(panelMain, false);
    Show(panelGamePlay, true);
    if (GameManager::Ins) {
        GameManager::Ins->LoadLevel(level);
    }
    FadeFromBlack();
}

// The new view comes up out of black, so the change from the menu to a level (and back) is not a jump cut.
void UIController::FadeFromBlack() {
    Image* fade = imgFade.Get();
    if (!fade) {
        return;
    }
    DOKill(fade);
    fade->color = kBlack;
    fade->gameObject->SetActive(true);
    Ref<GameObject> shown(fade->gameObject);
    DOColor(*fade, kClear, kSceneFadeSeconds).OnComplete([shown] { Show(shown, false); });
}

void UIController::ShowLevel(int level) {
    SetText(txtGamePlay, "Level " + std::to_string(level));
}

void UIController::ShowProgressGp(int level) {
    int c = level;
    int step = 5;
    if (c % 10 != 0) {
        int r = c % 10;
        step = r > 5 ? r - 5 : r;
    }
    for (size_t i = 0; i < lstProgressGp.size(); ++i) {
        SetSprite(lstProgressGp[i], static_cast<int>(i) <= step - 1 ? stepGpOn : stepGpOff);
    }
    if (imgProgressGp) {
        imgProgressGp->fillAmount = std::clamp((step - 1) * 0.25f, 0.0f, 1.0f);
    }
}

void UIController::BtnMainClick() {
    PlayClick();
    if (GameManager::Ins) {
        GameManager::Ins->BackGamePlayToMain();
    }
    Show(panelGamePlay, false);
    ShowMainMenu();
    FadeFromBlack();
}

void UIController::BtnReplayGameClick() {
    LogLevelEvent("BtnReplayGameClick_");
    PlayClick();
    AfterInterstitial(LoadCurrentLevel);
}

void UIController::BtnNoAdsClick() {}

void UIController::BtnHintClick() {
    LogLevelEvent("BtnHintClick_");
    PlayClick();
    AfterRewardedVideo([] {
        if (LevelController::Ins) {
            LevelController::Ins->Hint();
        } else if (ChaseLevel::Ins) {
            ChaseLevel::Ins->Hint();
        }
    });
}

void UIController::BtnSkipClick() {
    LogLevelEvent("BtnSkipClick_");
    PlayClick();
    AfterRewardedVideo([] {
        if (GameManager::Ins) {
            GameManager::Ins->ApplyLevelAdvance();
            GameManager::Ins->LoadLevel(GameManager::Ins->curLevel);
        }
    });
}

void UIController::ShowWin() {
    LogLevelEvent("WinLevel_");
    if (Sound()) {
        Sound()->StopBgMusic();
    }
    PlaySound(SoundId::kWin);
    Show(contentWin, false);
    Show(panelWin, true);
    if (!bgWin) {
        OnWinFaded();
        return;
    }
    DOKill(bgWin.Get());
    bgWin->color = kClear;
    DOColor(*bgWin, Color::White(), kFadeSeconds).OnComplete(BindWeak(this, &UIController::OnWinFaded));
}

// The reward is decided only now, by the counters as they stand after the fade.
void UIController::OnWinFaded() {
    Show(contentWin, true);
    PlayBanner(logoWin);
    GameManager* gm = GameManager::Ins;
    if (!gm) {
        return;
    }
    gm->lvBefore = gm->curLevel;
    if (gm->curLevel == gm->maxLevel) {
        rwdCoin = kFirstWinCoins;
        SetCoinPref(kFirstWinCoins);
        StartCoroutine(RewardCoinAll(txtCoinRewardWin ? txtCoinRewardWin->gameObject : nullptr,
                                     txtCoinWin ? txtCoinWin->gameObject : nullptr, 10, 3, nullptr));
    } else if (gm->curLevel < gm->maxLevel) {
        rwdCoin = kReplayWinCoins;
        SetCoin(kReplayWinCoins);
    }
    x2Offered_ = true;
    Show(btnX2, true);
    SetText(txtCoinRewardWin, std::to_string(rwdCoin));
    gm->ApplyLevelAdvance();
}

void UIController::BtnX2Win() {
    LogLevelEvent("BtnX2Win_");
    PlayClick();
    if (!x2Offered_) {
        return;
    }
    AfterRewardedVideo(BindWeak(this, &UIController::PayX2));
}

void UIController::PayX2() {
    // One payout per win, also when two videos finish for the same screen.
    if (!x2Offered_) {
        return;
    }
    x2Offered_ = false;
    Show(btnX2, false);
    GameObject* root = txtCoinRewardWin ? txtCoinRewardWin->gameObject : nullptr;
    GameObject* target = txtCoinWin ? txtCoinWin->gameObject : nullptr;
    if (rwdCoin == kFirstWinCoins) {
        SetCoinPref(60);
        StartCoroutine(RewardCoinAll(root, target, 10, 6, nullptr));
    } else {
        SetCoinPref(4);
        StartCoroutine(RewardCoinAll(root, target, 4, 1, nullptr));
    }
}

void UIController::BtnNextWin() {
    LogLevelEvent("BtnNextWin_");
    PlayClick();
    Ref<UIController> self(this);
    AfterInterstitial([self] {
        if (self) {
            Show(self->panelWin, false);
            LoadCurrentLevel();
        }
    });
}

void UIController::BtnReplayWin() {
    LogLevelEvent("BtnReplayWin_");
    PlayClick();
    AfterInterstitial(BindWeak(this, &UIController::ReplayWon));
}

// The win already unlocked the next level; only the level to play goes back to the one won.
void UIController::ReplayWon() {
    Show(panelWin, false);
    GameManager* gm = GameManager::Ins;
    if (!gm) {
        return;
    }
    if (gm->lvBefore != gm->limitLevel) {
        gm->curLevel -= 1;
    } else {
        gm->curLevel = gm->lvBefore;
    }
    gm->SaveData();
    gm->LoadLevel(gm->curLevel);
}

void UIController::BtnMainWin() {
    PlayClick();
    if (GameManager::Ins) {
        GameManager::Ins->BackGamePlayToMain();
    }
    Show(panelGamePlay, false);
    Show(panelWin, false);
    ShowMainMenu();
    FadeFromBlack();
}

void UIController::ShowLose() {
    LogLevelEvent("LoseLevel_");
    PlaySound(SoundId::kLose);
    if (GameManager::Ins) {
        GameManager::Ins->UseEnergy();
    }
    Show(contentLose, false);
    Show(panelLose, true);
    Ref<UIController> self(this);
    auto faded = [self] {
        if (self) {
            Show(self->contentLose, true);
            PlayBanner(self->logoLose);
        }
    };
    if (!bgLose) {
        faded();
        return;
    }
    DOKill(bgLose.Get());
    bgLose->color = kClear;
    DOColor(*bgLose, Color::White(), kFadeSeconds).OnComplete(faded);
}

void UIController::BtnSkipLose() {
    LogLevelEvent("BtnSkipLose_");
    PlayClick();
    Ref<UIController> self(this);
    AfterRewardedVideo([self] {
        if (!self) {
            return;
        }
        Show(self->panelLose, false);
        if (GameManager::Ins) {
            GameManager::Ins->ApplyLevelAdvance();
            GameManager::Ins->LoadLevel(GameManager::Ins->curLevel);
        }
    });
}

void UIController::BtnReplayLose() {
    LogLevelEvent("BtnReplayLose_");
    PlayClick();
    Ref<UIController> self(this);
    AfterInterstitial([self] {
        if (self) {
            Show(self->panelLose, false);
            LoadCurrentLevel();
        }
    });
}

void UIController::BtnMainLose() {
    PlayClick();
    if (GameManager::Ins) {
        GameManager::Ins->BackGamePlayToMain();
    }
    Show(panelGamePlay, false);
    Show(panelLose, false);
    ShowMainMenu();
    FadeFromBlack();
}

// A panel opened while its close is still fading must not be hidden by that close's completion, so each
// open or close first drops the tweens of the one before.
void UIController::OpenPanel(GameObject* panel, GameObject* content, Image* background) {
    PlayClick();
    if (content) {
        DOKill(content);
        content->transform.localPosition = {0, kPanelHiddenY, 0};
    }
    if (background) {
        DOKill(background);
        background->color = kClear;
    }
    if (panel) {
        panel->SetActive(true);
    }
    if (background) {
        DOColor(*background, Color::White(), kFadeSeconds);
    }
    if (content) {
        DOLocalMoveY(content->transform, 0, kSlideSeconds);
    }
}

void UIController::ClosePanel(GameObject* panel, GameObject* content, Image* background) {
    PlayClick();
    Ref<GameObject> closing(panel);
    if (background) {
        DOKill(background);
        DOColor(*background, kClear, kFadeSeconds).OnComplete([closing] { Show(closing, false); });
    } else {
        Show(closing, false);
    }
    if (content) {
        DOKill(content);
        DOLocalMoveY(content->transform, kPanelHiddenY, kSlideSeconds);
    }
}

void UIController::ShowSelectLevel() {
    OpenPanel(panelSelectLevel.Get(), contentSelectLevel.Get(), bgSelectLevel.Get());
}

void UIController::CloseSelectLevel() {
    ClosePanel(panelSelectLevel.Get(), contentSelectLevel.Get(), bgSelectLevel.Get());
}

void UIController::ShowSetting() {
    OpenPanel(panelSetting.Get(), contentSetting.Get(), bgSetting.Get());
    ShowSwitches();
}

void UIController::CloseSetting() {
    ClosePanel(panelSetting.Get(), contentSetting.Get(), bgSetting.Get());
}

void UIController::ShowSwitches() {
    bool sound = Prefs::GetInt(SoundController::SoundPref, 1) == 1;
    SetSprite(imgBtnSound, sound ? btnOn : btnOff);
    SetSprite(imgSound, sound ? soundOn : soundOff);
    bool music = Prefs::GetInt(SoundController::MusicPref, 1) == 1;
    SetSprite(imgBtnMusic, music ? btnOn : btnOff);
    SetSprite(imgMusic, music ? musicOn : musicOff);
}

void UIController::BtnSoundClick() {
    // The click comes first, so it is heard at the loudness of the old setting.
    PlayClick();
    bool wasOn = Prefs::GetInt(SoundController::SoundPref, 1) == 1;
    SetSprite(imgBtnSound, wasOn ? btnOff : btnOn);
    SetSprite(imgSound, wasOn ? soundOff : soundOn);
    PopSwitch(imgBtnSound);
    Prefs::SetInt(SoundController::SoundPref, wasOn ? 0 : 1);
}

void UIController::BtnMusicClick() {
    PlayClick();
    bool wasOn = Prefs::GetInt(SoundController::MusicPref, 1) == 1;
    SetSprite(imgBtnMusic, wasOn ? btnOff : btnOn);
    SetSprite(imgMusic, wasOn ? musicOff : musicOn);
    PopSwitch(imgBtnMusic);
    Prefs::SetInt(SoundController::MusicPref, wasOn ? 0 : 1);
    if (Sound()) {
        if (wasOn) {
            Sound()->StopBgMusic();
        } else {
            Sound()->StartBgMusic();
        }
    }
}

void UIController::BtnRateClick() {
    PlayClick();
    if (API::Ins) {
        API::Ins->RateApp();
    }
}

void UIController::BtnMoreGameClick() {
    PlayClick();
    if (API::Ins) {
        API::Ins->MoreGame();
    }
}

void UIController::BtnShareClick() {
    PlayClick();
    if (API::Ins) {
        API::Ins->ShareApp();
    }
}

void UIController::SetCoin(int num) {
    int balance = SaturatingAdd(Prefs::GetInt(GameManager::CoinPref, 0), num);
    Prefs::SetInt(GameManager::CoinPref, balance);
    SetTxtCoin();
}

void UIController::SetCoinPref(int num) {
    Prefs::SetInt(GameManager::CoinPref, SaturatingAdd(Prefs::GetInt(GameManager::CoinPref, 0), num));
}

void UIController::SetTxtCoin() {
    // Coins still in flight add their value when they land, so the labels stay short of them.
    std::string shown =
        std::to_string(SaturatingAdd(Prefs::GetInt(GameManager::CoinPref, 0), -int64_t{coinsInFlight_}));
    SetText(txtCoinMain, shown);
    SetText(txtCoinWin, shown);
    SetText(txtCoinLose, shown);
}

Vector2 UIController::PointOf(const GameObject& object) const {
    return transform().InverseTransformPoint(object.transform.Position()).XY();
}

Co UIController::RewardCoinAll(Ref<GameObject> root, Ref<GameObject> target, int coinCount, int coinvalue,
                               std::function<void()> callback) {
    // The whole burst counts as in flight from the start; each launch hands its share to its flight.
    coinsInFlight_ += std::max(coinCount, 0) * coinvalue;
    for (int i = 0; i < coinCount; ++i) {
        GameObject* coin = nullptr;
        if (GameManager::Ins && GameManager::Ins->effCoin) {
            coin = Instantiate(GameManager::Ins->effCoin, gameObject);
        }
        Vector2 start = root ? PointOf(*root) : Vector2{};
        if (coin) {
            coin->transform.SetPosition(transform().TransformPoint(start));
            start = PointOf(*coin);
        }
        Vector2 end = target ? PointOf(*target) : start;
        std::function<void()> landed = i == coinCount - 1 ? callback : nullptr;
        coinsInFlight_ -= coinvalue;
        StartCoroutine(
            FollowArcCoin(coin, start, end, kCoinArcRadius, kCoinFlightSeconds, coinvalue, landed));
        co_await Wait(kCoinInterval);
    }
}

Co UIController::FollowArcCoin(Ref<GameObject> mover, Vector2 start, Vector2 end, float radius,
                               float duration, int coinvalue, std::function<void()> callback) {
    coinsInFlight_ += coinvalue;
    if ((end - start).Magnitude() > 0 && duration > 0) {
        ArcPath arc = ArcPath::Make(start, end, radius);
        float progress = 0;
        while (progress < 1) {
            if (mover) {
                mover->transform.SetPosition(transform().TransformPoint(arc.PointAt(progress)));
            }
            progress += static_cast<float>(Time::deltaTime) / duration;
            co_await NextFrame();
        }
    }
    if (mover) {
        mover->transform.SetPosition(transform().TransformPoint(end));
        Destroy(mover.Get());
    }
    coinsInFlight_ -= coinvalue;
    SetTxtCoin();
    if (callback) {
        callback();
    }
}

}  // namespace zx
