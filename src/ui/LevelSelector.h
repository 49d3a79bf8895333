// The level-select grid: twelve levels a page, each passed, current or locked, with paging and the Play path.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class Button;
class Text;

class LevelSelector : public Behaviour {
  public:
    static constexpr int kItemsPerPage = 12;

    std::array<Ref<GameObject>, kItemsPerPage> levelItemLst;
    int currentPage = 0;
    int totalPage = 1;
    Ref<Text> pageText;
    Ref<Button> btnPrePage;    // greyed out and idle on the first page
    Ref<Button> btnNextPage;   // greyed out and idle on the last page
    std::string unlockLevel;   // face of a level already passed
    std::string lockLevel;     // face of a locked level
    std::string currentLevel;  // face of the highest unlocked level

    void Awake() override;
    void OnEnable() override;

    // An item's button; _level is its position on the page, 1 to 12.
    void LoadLevel(int _level);
    void NextPage();
    void PrePage();
    void ShowLevelItemInfo();
    static void ShowPageArrow(const Ref<Button>& arrow, bool usable);
    // This object or an active descendant with this name; the last one depth first.
    GameObject* GetChildByName(const std::string& _name) const;

    // A tap on a locked tile: a bump and a shake, so it is plain the level is not open yet.
    void RefuseLocked(int item);

    // The level number of item i on the page shown.
    int LevelOf(int item) const { return item + 1 + currentPage * kItemsPerPage; }
};

}  // namespace zx
