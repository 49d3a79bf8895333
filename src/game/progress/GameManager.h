// The player's progress: level counters, level routing, the unit template registry and the lives.
#pragma once

#include <string>

#include "core/DateTime.h"
#include "core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/common/TypePoint.h"
#include "game/progress/PlayedLevel.h"

namespace zx {

class Text;

class GameManager : public Behaviour {
  public:
    static GameManager* Ins;
    static constexpr const char* LvPref = "Level";
    static constexpr const char* LvMaxPref = "LevelMax";
    static constexpr const char* CoinPref = "Coin";

    // Unit templates, chosen by point kind through GetTemplate.
    PrefabRef user;
    PrefabRef boss;
    PrefabRef boss2;
    PrefabRef boss3;
    PrefabRef menemy;
    PrefabRef renemy;
    PrefabRef prisoner;
    PrefabRef prisoner2;
    PrefabRef prisoner3;
    PrefabRef msoldier;  // also the soldier figure that follows the hero
    PrefabRef rsoldier;
    PrefabRef itemx2;
    PrefabRef trap;
    // Effect templates.
    PrefabRef eff1;     // an encounter ends in the hero's favour
    PrefabRef eff2;     // a fight starts
    PrefabRef effCoin;  // flying coin of the coin reward
    PrefabRef effArmy;  // flying army of the button board

    Ref<GameObject> lvPlaying;  // the level content shown now; written only by LoadLevel
    int lvBefore = 0;           // the level most recently won; not saved
    int curLevel = 1;
    int maxLevel = 1;
    int limitLevel = 60;
    Ref<GameObject> UIMode3;     // the board view; it loads a board through boardLoader
    Ref<GameObject> boardWorld;  // the part of the board view that template levels hide

    // Lives count and restore timer on the main, gameplay, win and lose screens.
    Ref<Text> textEnergy;
    Ref<Text> textTimer;
    Ref<Text> textEnergyGp;
    Ref<Text> textTimerGp;
    Ref<Text> textEnergyWin;
    Ref<Text> textTimerWin;
    Ref<Text> textEnergyLose;
    Ref<Text> textTimerLose;
    int maxEnergy = 5;
    int totalEnergy = 5;
    DateTime nextEnergyTime;
    DateTime lastAddedTime;
    int restoreDuration = 600;  // seconds per life
    bool restoring = false;

    // What the screens follow; the game raises them and never calls a screen. Each carries the level number;
    // a load also says whether the level is a button board.
    Event<int> OnLevelWon;
    Event<int> OnLevelLost;
    Event<int, bool> OnLevelLoaded;

    // The board view's loader, set by the view itself; a board level is built by calling it with its number.
    std::function<void(int)> boardLoader;
    // Called by a mode when its content is made (a template level's root in Awake, the board view when it
    // loads a board); LoadLevel hands it the level number. Dropped with the content.
    void RegisterPlayedLevel(PlayedLevel level);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Reads the counters, clamped to 1 <= curLevel <= maxLevel <= limitLevel (stored back when out of range).
    void LoadData();
    void SaveData();
    // Builds `level`, which becomes curLevel: a copy of its template, or the button board.
    void LoadLevel(int level);
    void BackGamePlayToMain();
    // The level advance rule of the win flow and both Skip flows, followed by SaveData.
    void ApplyLevelAdvance();
    // The unit template for a point or zone kind; empty for kinds that carry no unit.
    const PrefabRef& GetTemplate(TypePoint type) const;
    // Board levels are 21..40 and 48 on; every other number is a template level.
    static bool IsBoardLevel(int level);

    // Lives.
    void Load();
    void Save();
    void UseEnergy();
    Co RestoreRoutine();
    void UpdateTimer();
    void UpdateEnergy();
    // Now for an absent, empty or unreadable text, else the en-US general date and time it holds.
    static DateTime StringToDate(const std::string& date);
    static DateTime AddDuration(const DateTime& time, double duration);
    // What the last LoadLevel put on screen: "none", "board", "route", "zone" or "missing".
    std::string LoadedMode() const;
    // The timer text: "H:MM:SS" to nextEnergyTime below the cap, else "Lives".
    std::string TimerText() const;

  private:
    void DropLevelContent();
    void LoadTemplateLevel(int level);
    void LoadBoardLevel(int level);
    void FinishLoad(int level);

    PlayedLevel played_;
    bool resumeOnEnable_ = false;
    bool loadedAny_ = false;
    bool loadedBoard_ = false;
};

}  // namespace zx
