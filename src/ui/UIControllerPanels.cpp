// The level-select and settings panels: sliding in and out, and the settings switches and store row.
#include "ui/UIController.h"

#include <utility>

#include "core/Prefs.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "game/progress/SoundController.h"
#include "services/ads/API.h"
#include "ui/ScreenActions.h"

namespace zx {
namespace {

constexpr double kSlideSeconds = 0.35;
constexpr float kPanelHiddenY = -1300;
constexpr double kKnobSlideSeconds = 0.15;

}  // namespace

using namespace screens;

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
        background->color = kFadedOut;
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
        DOColor(*background, kFadedOut, kFadeSeconds).OnComplete([closing] { Show(closing, false); });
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
    for (const auto& [knob, on] : {std::pair{knobSound, sound}, std::pair{knobMusic, music}}) {
        if (GameObject* shown = knob.Get()) {
            DOKill(shown);
            shown->transform.localPosition.x = on ? knobOnX : -knobOnX;
        }
    }
}

// A switch that changes slides its knob across, so the change is seen as it happens.
void UIController::SlideKnob(const Ref<GameObject>& knob, bool on) {
    GameObject* shown = knob.Get();
    if (!shown) {
        return;
    }
    DOKill(shown);
    DOLocalMoveX(shown->transform, on ? knobOnX : -knobOnX, kKnobSlideSeconds).SetEase(Ease::OutQuad);
}

void UIController::BtnSoundClick() {
    // The click comes first, so it is heard at the loudness of the old setting.
    PlayClick();
    bool wasOn = Prefs::GetInt(SoundController::SoundPref, 1) == 1;
    SetSprite(imgBtnSound, wasOn ? btnOff : btnOn);
    SetSprite(imgSound, wasOn ? soundOff : soundOn);
    SlideKnob(knobSound, !wasOn);
    Prefs::SetInt(SoundController::SoundPref, wasOn ? 0 : 1);
}

void UIController::BtnMusicClick() {
    PlayClick();
    bool wasOn = Prefs::GetInt(SoundController::MusicPref, 1) == 1;
    SetSprite(imgBtnMusic, wasOn ? btnOff : btnOn);
    SetSprite(imgMusic, wasOn ? musicOff : musicOn);
    SlideKnob(knobMusic, !wasOn);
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

}  // namespace zx
