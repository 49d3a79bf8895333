/*
 * Keeps the level progress and the lives, and swaps the level being played. LoadLevel resets the
 * camera, drops the old content, brings up a template or the board, and ends in FinishLoad, which
 * starts the registered level and tells the listeners. Lives come back through a coroutine that
 * runs while any are owed: each frame it compares nextEnergyTime with the clock, adds what is due,
 * refreshes the labels and saves. UseEnergy starts it when it is not already running.
 */
#include "game/progress/GameManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "services/ads/API.h"

namespace zx {

GameManager* GameManager::Ins = nullptr;

namespace {

constexpr const char* kTotalEnergyPref = "TotalEnergy";
constexpr const char* kNextEnergyTimePref = "NextEnergyTime";
constexpr const char* kLastAddedTimePref = "LastAddedTime";

void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) {
        t->text = text;
    }
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

// A two-digit field as .NET's D2 writes it: the sign stays in front of the padded magnitude.
std::string TwoDigits(int64_t value) {
    char buffer[32];
    // -5 becomes "-05"; a plain %02 would count the sign as one of the two places and give "-5".
    std::snprintf(buffer, sizeof buffer, "%s%02" PRId64, value < 0 ? "-" : "", value < 0 ? -value : value);
    return buffer;
}

}  // namespace

void GameManager::Awake() {
    Ins = this;
    LoadData();
}

void GameManager::Start() {
    // Must come first: the coroutine reads the stored lives and times, and would otherwise save
    // the unloaded values over them.
    Load();
    StartCoroutine(RestoreRoutine());
}

void GameManager::OnEnable() {
    // Deactivation stopped the loop; pick it up again if lives are still owed.
    if (resumeOnEnable_ && totalEnergy < maxEnergy) {
        StartCoroutine(RestoreRoutine());
    }
    resumeOnEnable_ = false;
}

void GameManager::OnDisable() {
    // Noted before the flag is cleared. Left set, the flag would make UseEnergy believe a loop is
    // still running and start none.
    resumeOnEnable_ = restoring;
    restoring = false;
}

void GameManager::OnDestroy() {
    // A later manager may have taken over Ins in its Awake, and destroying the older one must not
    // clear it.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void GameManager::LoadData() {
    int storedLevel = Prefs::GetInt(LvPref, 1);
    int storedMax = Prefs::GetInt(LvMaxPref, 1);
    // A damaged or edited store must not unlock levels that do not exist or start one above the unlocked.
    maxLevel = std::clamp(storedMax, 1, std::max(limitLevel, 1));
    // Needs the clamped maxLevel as its upper bound. With a limit of 50, a stored level 70 and
    // maximum 60 both become 50.
    curLevel = std::clamp(storedLevel, 1, maxLevel);
    if (curLevel != storedLevel || maxLevel != storedMax) {
        Log::Info("progress: stored Level " + std::to_string(storedLevel) + " and LevelMax " +
                  std::to_string(storedMax) + " are out of range; using " + std::to_string(curLevel) +
                  " and " + std::to_string(maxLevel));
        // The menu and the selector read the store: they must show what will be played.
        SaveData();
    }
}

void GameManager::SaveData() {
    Prefs::SetInt(LvPref, curLevel);
    Prefs::SetInt(LvMaxPref, maxLevel);
}

// Levels 21 to 40 and 48 upwards are played on the board; 1 to 20 and 41 to 47 come from
// templates.
bool GameManager::IsBoardLevel(int level) {
    return (level >= 21 && level <= 40) || level >= 48;
}

void GameManager::LoadLevel(int level) {
    curLevel = level;
    // Boss fights zoom the camera; every level starts from the same view, with no zoom still running.
    Camera& camera = Engine::Get().MainCamera();
    DOKill(&camera);
    camera.position = {0, 0, -10};
    camera.orthographicSize = 5;
    loadedAny_ = true;
    loadedBoard_ = IsBoardLevel(level);
    if (loadedBoard_) {
        LoadBoardLevel(level);
    } else {
        LoadTemplateLevel(level);
    }
    FinishLoad(level);
}

// Has to be called between DropLevelContent, which clears the old entry, and FinishLoad, which
// runs `begin`. A level registered later is not begun by that load.
void GameManager::RegisterPlayedLevel(PlayedLevel level) {
    played_ = std::move(level);
}

void GameManager::DropLevelContent() {
    // Cleared together with the content, so no callback of the old level is left for the next one
    // to run.
    played_ = {};
    if (GameObject* old = lvPlaying.Get()) {
        // Inactive at once so its sequences and taps end now, not at the end of the frame.
        old->SetActive(false);
        Destroy(old);
    }
}

void GameManager::LoadTemplateLevel(int level) {
    SetShown(UIMode3, false);
    SetShown(boardWorld, false);
    DropLevelContent();
    std::string path = "Map/Level" + std::to_string(level);
    PrefabRef levelTemplate = Resources::LoadPrefab(path);
    if (!levelTemplate) {
        Log::Error("level " + std::to_string(level) + " has no playable template (data/" + path + ".json)");
        // The load still goes on to FinishLoad and raises OnLevelLoaded; LoadedMode then answers
        // "missing".
        lvPlaying = nullptr;
        return;
    }
    lvPlaying = Instantiate(levelTemplate);
}

void GameManager::LoadBoardLevel(int level) {
    DropLevelContent();
    GameObject* view = UIMode3.Get();
    if (!view) {
        return;
    }
    // Shown before the loader runs, so the board is filled while its view is active.
    view->SetActive(true);
    if (boardLoader) {
        boardLoader(level);
    }
}

void GameManager::FinishLoad(int level) {
    // The level begins before OnLevelLoaded is raised, so listeners find it already started.
    if (played_.begin) {
        played_.begin(level);
    }
    OnLevelLoaded.Raise(level, loadedBoard_);
    if (API::Ins) {
        API::Ins->LogEvent("StartLevel_" + std::to_string(level));
    }
}

// Answers "none" until the first LoadLevel. A template level counts as "missing" both when its
// content is gone and when it registered no mode name.
std::string GameManager::LoadedMode() const {
    if (!loadedAny_) {
        return "none";
    }
    if (loadedBoard_) {
        return "board";
    }
    GameObject* content = lvPlaying.Get();
    if (!content) {
        return "missing";
    }
    return played_.mode.empty() ? "missing" : played_.mode;
}

void GameManager::BackGamePlayToMain() {
    if (curLevel <= 20 && lvBefore != limitLevel) {
        // Switching the content off also ends its sequences, so this path returns without calling
        // `abandon`.
        SetShown(lvPlaying, false);
        return;
    }
    // The content stays on screen until the next load, but a fight still running must not end the level
    // behind the main menu.
    if (played_.abandon) {
        played_.abandon();
    }
}

// With a limit of 50, level 7 of 7 goes to 8 of 8, and a replayed level 3 of 7 goes to 4 of 7.
// Level 50 of 50 starts over at 1 while maxLevel stays at 50.
void GameManager::ApplyLevelAdvance() {
    if (curLevel == maxLevel) {
        if (curLevel < limitLevel) {
            ++curLevel;
            ++maxLevel;
        } else {
            curLevel = 1;
        }
    } else if (curLevel < maxLevel) {
        ++curLevel;
    }
    SaveData();
}

const PrefabRef& GameManager::GetTemplate(TypePoint type) const {
    // Static, because the function returns a reference that must outlive the call.
    static const PrefabRef none;
    switch (type) {
        case TypePoint::User:
            return user;
        case TypePoint::MEnemy:
            return menemy;
        case TypePoint::REnemy:
            return renemy;
        case TypePoint::Boss:
            return boss;
        case TypePoint::Prisoner:
            return prisoner;
        case TypePoint::MSoldier:
            return msoldier;
        case TypePoint::RSoldier:
            return rsoldier;
        case TypePoint::Prisoner2:
            return prisoner2;
        case TypePoint::Prisoner3:
            return prisoner3;
        case TypePoint::ItemX2:
            return itemx2;
        case TypePoint::Trap:
            return trap;
        case TypePoint::Boss2:
            return boss2;
        case TypePoint::Boss3:
            return boss3;
        case TypePoint::None:
        case TypePoint::Bomb:
        case TypePoint::ItemX3:
            break;
    }
    return none;
}

// With nothing stored this gives 5 lives and both times set to now.
void GameManager::Load() {
    totalEnergy = Prefs::GetInt(kTotalEnergyPref, 5);
    nextEnergyTime = StringToDate(Prefs::GetString(kNextEnergyTimePref));
    lastAddedTime = StringToDate(Prefs::GetString(kLastAddedTimePref));
}

void GameManager::Save() {
    Prefs::SetInt(kTotalEnergyPref, totalEnergy);
    Prefs::SetString(kNextEnergyTimePref, DateText::FormatGeneral(nextEnergyTime));
    Prefs::SetString(kLastAddedTimePref, DateText::FormatGeneral(lastAddedTime));
}

void GameManager::UseEnergy() {
    if (totalEnergy <= 0) {
        return;
    }
    --totalEnergy;
    UpdateEnergy();
    // The running loop shows and saves the lower count on its next pass; a second loop beside it
    // would do the same work twice.
    if (restoring) {
        return;
    }
    // The sum is the count before this life was spent, so a new countdown starts only on leaving a
    // full stock. With a maximum of 5, going from 5 to 4 sets the deadline, while going from 4 to
    // 3 keeps the one already set.
    if (totalEnergy + 1 == maxEnergy) {
        nextEnergyTime = AddDuration(Clock::Now(), restoreDuration);
    }
    StartCoroutine(RestoreRoutine());
}

Co GameManager::RestoreRoutine() {
    // The labels are set before the loop as well, because with full lives the loop body does not
    // run.
    UpdateTimer();
    UpdateEnergy();
    restoring = true;
    while (totalEnergy < maxEnergy) {
        DateTime now = Clock::Now();
        DateTime due = nextEnergyTime;
        bool added = false;
        // Catches up on time spent away. With 1800 s per life, 1 life of 5, a deadline of 10:00
        // and the clock at 11:10, lives are added for 10:00, 10:30 and 11:00, which leaves 4 lives
        // and 11:30 as the next deadline.
        while (now > due && totalEnergy < maxEnergy) {
            ++totalEnergy;
            added = true;
            // If the last life was added after this deadline, the next interval counts from that
            // later time.
            if (lastAddedTime > due) {
                due = lastAddedTime;
            }
            due = AddDuration(due, restoreDuration);
        }
        if (added) {
            // Taken from the schedule and not from the clock, so time already waited towards the
            // next life is kept.
            nextEnergyTime = due;
            lastAddedTime = Clock::Now();
        }
        UpdateTimer();
        UpdateEnergy();
        Save();
        co_await NextFrame();
    }
    restoring = false;
}

// 3725 seconds left reads "1:02:05". Hours are not wrapped at 24. Just past the deadline the parts
// turn negative, and -5 seconds reads "0:00:-05".
std::string GameManager::TimerText() const {
    if (totalEnergy >= maxEnergy) {
        return "Lives";
    }
    int64_t ticks = nextEnergyTime.TicksSince(Clock::Now());
    int64_t hours = ticks / DateTime::TicksPerHour;
    int64_t minutes = (ticks / DateTime::TicksPerMinute) % 60;
    int64_t seconds = (ticks / DateTime::TicksPerSecond) % 60;
    return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void GameManager::UpdateTimer() {
    std::string text = TimerText();
    for (const Ref<Text>* label : {&textTimer, &textTimerGp, &textTimerWin, &textTimerLose}) {
        SetLabel(*label, text);
    }
}

void GameManager::UpdateEnergy() {
    std::string text = std::to_string(totalEnergy);
    for (const Ref<Text>* label : {&textEnergy, &textEnergyGp, &textEnergyWin, &textEnergyLose}) {
        SetLabel(*label, text);
    }
}

// An empty or unreadable time counts as now, so a player short of lives gets the next one almost
// at once instead of waiting on a bad date.
DateTime GameManager::StringToDate(const std::string& date) {
    if (date.empty()) {
        return Clock::Now();
    }
    if (auto parsed = DateText::ParseGeneral(date)) {
        return *parsed;
    }
    Log::Info("unreadable stored time '" + date + "' taken as now");
    return Clock::Now();
}

// The duration is in seconds, which makes restoreDuration the seconds per life.
DateTime GameManager::AddDuration(const DateTime& time, double duration) {
    return time.AddSeconds(duration);
}

}  // namespace zx
