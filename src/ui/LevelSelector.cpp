/*
 * Draws one page of level tiles from the stored highest level and turns a tap into a level start
 * or a refusal. Awake picks the page, OnEnable collects the tiles, and paging changes currentPage;
 * the last two end in ShowLevelItemInfo, which redraws the tiles, page label and arrows. The
 * highest level is read from the preferences at each use, so a redraw or tap follows progress made
 * since the last one.
 */
#include "ui/LevelSelector.h"

#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/UI.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "ui/UIController.h"

namespace zx {
namespace {

constexpr float kPulseScale = 1.2f;
constexpr double kPulseSeconds = 0.7;
constexpr const char* kArrowSprite = "button_blue";
constexpr const char* kArrowOffSprite = "button_grey";
constexpr float kArrowOffAlpha = 0.5f;
// A locked tile answers a tap with the same dull bump and shake as a point out of reach on a map.
constexpr int kRefusedSound = 14;
constexpr float kShakeStep = 24;
constexpr double kShakeSeconds = 0.05;
// An even count brings the yoyo back to where it began: three trips out and back, 0.3 seconds in
// all.
constexpr int kShakeLoops = 6;

int StoredMaxLevel() {
    return Prefs::GetInt(GameManager::LvMaxPref, 1);
}

// A match does not end the walk, so a later one overwrites it. An inactive object hides its whole
// subtree from the search.
void FindLast(GameObject& at, const std::string& name, GameObject*& found) {
    if (!at.ActiveInHierarchy()) {
        return;
    }
    if (at.name == name) {
        found = &at;
    }
    for (const auto& child : at.Children()) {
        FindLast(*child, name, found);
    }
}

}  // namespace

void LevelSelector::Awake() {
    // Levels count from 1 and pages from 0, hence the subtraction: level 12 gives 11 / 12 = page
    // 0, level 13 gives page 1.
    currentPage = (StoredMaxLevel() - 1) / kItemsPerPage;
}

void LevelSelector::OnEnable() {
    if (GameObject* holder = GetChildByName("Holder")) {
        // Children past the twelfth are ignored; with fewer, the remaining slots keep what they
        // held, and the redraw skips empty ones.
        for (int i = 0; i < holder->ChildCount() && i < kItemsPerPage; ++i) {
            levelItemLst[i] = holder->Child(i);
        }
    }
    ShowLevelItemInfo();
}

GameObject* LevelSelector::GetChildByName(const std::string& _name) const {
    GameObject* found = nullptr;
    FindLast(*gameObject, _name, found);
    return found;
}

void LevelSelector::ShowLevelItemInfo() {
    if (pageText) {
        pageText->text = std::to_string(currentPage + 1) + "/" + std::to_string(totalPage);
    }
    ShowPageArrow(btnPrePage, currentPage > 0);
    ShowPageArrow(btnNextPage, currentPage < totalPage - 1);
    int maxLevel = StoredMaxLevel();
    // Without a manager the highest unlocked level is the limit, so locked tiles are hidden
    // instead of shown with the locked face.
    int limit = GameManager::Ins ? GameManager::Ins->limitLevel : maxLevel;
    for (int i = 0; i < kItemsPerPage; ++i) {
        GameObject* item = levelItemLst[i].Get();
        if (!item) {
            continue;
        }
        int level = LevelOf(i);
        GameObject* label = item->Find("LevelText");
        if (Text* text = label ? label->GetComponent<Text>() : nullptr) {
            text->text = std::to_string(level);
        }
        GameObject* panel = item->Find("Panel");
        Image* face = panel ? panel->GetComponent<Image>() : nullptr;
        // A tile may still carry the endless pulse from an earlier draw, which would go on
        // changing the scale reset here.
        DOKill(item);
        item->transform.localScale = Vector3::One();
        // Once the highest level has passed the limit no tile pulses: with 51 stored and a limit
        // of 50, tile 51 is hidden and the others show as passed.
        if (level == maxLevel && maxLevel <= limit) {
            if (face) {
                face->sprite = currentLevel;
            }
            // z stays 1: a flat z scale would make the item's space singular.
            DOScale(item->transform, Vector3{kPulseScale, kPulseScale, 1}, kPulseSeconds)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo);
        } else if (face) {
            face->sprite = level < maxLevel ? unlockLevel : lockLevel;
        }
        item->SetActive(level <= limit);
    }
}

void LevelSelector::LoadLevel(int _level) {
    // Position 3 on page index 1 is level 3 + 12 = 15.
    int level = _level + currentPage * kItemsPerPage;
    if (level > StoredMaxLevel()) {
        // RefuseLocked takes the slot index from 0, not the position from 1.
        RefuseLocked(_level - 1);
        return;
    }
    Log::Info("curlevel_" + std::to_string(level));
    Prefs::SetInt(GameManager::LvPref, level);
    if (UIController::Ins) {
        UIController::Ins->StartLevel(level);
        UIController::Ins->CloseSelectLevel();
    }
}

void LevelSelector::RefuseLocked(int item) {
    if (SoundController::Ins) {
        SoundController::Ins->PlaySound(kRefusedSound, 1);
    }
    GameObject* tile = item >= 0 && item < kItemsPerPage ? levelItemLst[item].Get() : nullptr;
    if (!tile) {
        return;
    }
    // Passing true finishes a shake still running instead of dropping it, so x is back at rest
    // before it is read below. Read in mid-shake, an offset would become the new rest position.
    DOKill(tile, true);
    float x = tile->transform.localPosition.x;
    Ref<GameObject> shaken(tile);
    DOLocalMoveX(tile->transform, x + kShakeStep, kShakeSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(kShakeLoops, LoopType::Yoyo)
        .OnComplete([shaken, x] {
            if (shaken) {
                shaken->transform.localPosition.x = x;
            }
        });
}

// An arrow that has no page to go to looks and acts disabled.
void LevelSelector::ShowPageArrow(const Ref<Button>& arrow, bool usable) {
    Button* button = arrow.Get();
    if (!button) {
        return;
    }
    button->interactable = usable;
    if (auto* face = button->gameObject->GetComponent<Image>()) {
        face->sprite = usable ? kArrowSprite : kArrowOffSprite;
        face->color.a = usable ? 1.0f : kArrowOffAlpha;
    }
}

void LevelSelector::NextPage() {
    if (currentPage < totalPage - 1) {
        ++currentPage;
        ShowLevelItemInfo();
    }
}

void LevelSelector::PrePage() {
    if (currentPage > 0) {
        --currentPage;
        ShowLevelItemInfo();
    }
}

}  // namespace zx
