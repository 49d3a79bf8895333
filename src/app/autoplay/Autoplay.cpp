/*
 * Starts from the main menu and plays a run of levels in order, printing a table row as each one
 * ends. RunAutoplay drives the loop: LevelWatch tells when the next level is ready, PlayLevel
 * picks the way to play its mode and waits for a result, and Press moves on through the screens.
 * Timeouts count the driver's game clock, so they do not depend on how fast the machine runs. The
 * game's objects can go away between frames, so they are held in Ref and tested again.
 */
#include "app/autoplay/Autoplay.h"

#include <charconv>
#include <cstdio>

#include "app/GameSession.h"
#include "app/autoplay/AutoplayDriver.h"
#include "app/autoplay/AutoplayLevel.h"
#include "game/board/BoardButtonGroup.h"
#include "game/chase/ChaseLevel.h"
#include "game/common/Character.h"
#include "game/progress/GameManager.h"
#include "game/route/LevelController.h"
#include "ui/UIController.h"

namespace zx {
namespace {

constexpr int kBadRangeExitCode = 2;
// Generous bounds on the game's own pacing: loading, the fight sequences, the win screen's fade.
constexpr double kStartTimeout = 20;
constexpr double kLoadTimeout = 30;
constexpr double kResultTimeout = 40;
constexpr double kScreenTimeout = 15;
constexpr double kRetryClickSeconds = 2;
constexpr double kLaunchSettleSeconds = 1.5;

// Takes the whole text as one number of at least 1: empty text, `5x`, `0` and values beyond int
// all fail.
bool ParseNumber(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1;
}

// A null reference counts as not active, so Press takes a missing screen for one that has gone.
bool ActiveObject(const Ref<GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// The level the game shows now is `number`, set up and waiting for the player.
class LevelWatch {
  public:
    // The number alone is not enough: curLevel can move on while the level just won still stands,
    // so an object that Remember noted does not count as the new level.
    bool Ready(int number) const {
        GameManager* gm = GameManager::Ins;
        if (!gm || gm->curLevel != number) {
            return false;
        }
        if (GameManager::IsBoardLevel(number)) {
            BoardButtonGroup* group = BoardButtonGroup::Ins;
            return group && group != lastBoard_ && group->totalCanTake > 0 && !group->isComplete;
        }
        if (ChaseLevel* zone = ChaseLevel::Ins) {
            return zone != lastZone_ && zone->lstHead.size() == 2 &&
                   zone->result == ChaseLevel::Result::Playing;
        }
        LevelController* level = LevelController::Ins;
        return level && level != lastRoute_ && level->user &&
               level->result == LevelController::Result::Playing;
    }
    // Must run once a level is ready and before the wait for the next; otherwise that wait could
    // accept the finished level again.
    void Remember() {
        lastBoard_ = BoardButtonGroup::Ins;
        lastRoute_ = LevelController::Ins;
        lastZone_ = ChaseLevel::Ins;
    }

  private:
    Ref<BoardButtonGroup> lastBoard_;
    Ref<LevelController> lastRoute_;
    Ref<ChaseLevel> lastZone_;
};

// Presses a screen button until its screen goes away: a button can be up before its screen takes taps, and
// an interstitial may come between the press and the screen's going.
bool Press(AutoplayDriver& driver, const std::string& name, const Ref<GameObject>& screen) {
    // One deadline covers all the tries, so a screen that stays up cannot hold the run for ever.
    double until = driver.Seconds() + kScreenTimeout;
    while (ActiveObject(screen)) {
        if (driver.Seconds() >= until) {
            return false;
        }
        if (!driver.Click(name)) {
            driver.Frames(1);
            continue;
        }
        // The wait ends early when the screen goes; otherwise the button is tapped again after 2
        // seconds.
        driver.WaitUntil([&] { return !ActiveObject(screen); }, kRetryClickSeconds);
    }
    return true;
}

std::string Clock(double seconds) {
    // Rounds to the nearest second before splitting, so 119.6 becomes 120 and prints 2:00 rather
    // than 1:60.
    int whole = int(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed at once so that progress shows during the run even where stdout is a pipe.
    std::fflush(stdout);
}

struct Outcome {
    bool won = false;
    std::string detail;
};

// The detail is filled only when the play itself or the wait for a result failed; an ordinary loss
// leaves it empty.
Outcome PlayLevel(AutoplayDriver& driver, const Ref<UIController>& ui, int number) {
    Outcome outcome;
    bool board = GameManager::IsBoardLevel(number);
    LevelPlay play = board             ? PlayBoardLevel(driver)
                     : ChaseLevel::Ins ? PlayZoneLevel(driver)
                                       : PlayRouteLevel(driver);
    if (!play.played) {
        outcome.detail = play.problem;
        return outcome;
    }
    // The controller may have gone during play; the null panels then never become active and the
    // wait runs out.
    Ref<GameObject> win = ui ? ui->panelWin : nullptr;
    Ref<GameObject> lose = ui ? ui->panelLose : nullptr;
    if (!driver.WaitUntil([&] { return ActiveObject(win) || ActiveObject(lose); }, kResultTimeout)) {
        outcome.detail = "no result screen came";
        return outcome;
    }
    outcome.won = ActiveObject(win);
    return outcome;
}

}  // namespace

std::optional<AutoplayRange> ParseAutoplayRange(const std::string& text) {
    AutoplayRange range;
    // The defaults, 1 and 0, stand for the whole campaign; RunAutoplay replaces the 0 with the
    // last level.
    if (text.empty()) {
        return range;
    }
    std::string_view all(text);
    size_t dash = all.find('-');
    if (dash == std::string_view::npos) {
        if (!ParseNumber(all, range.from)) {
            return std::nullopt;
        }
        range.to = range.from;
        return range;
    }
    // `3-5` gives 3 and 5, while `-5`, `3-` and `5-3` are refused: an empty side does not parse
    // and a run cannot go backwards.
    if (!ParseNumber(all.substr(0, dash), range.from) || !ParseNumber(all.substr(dash + 1), range.to) ||
        range.to < range.from) {
        return std::nullopt;
    }
    return range;
}

int RunAutoplay(GameSession& session, const std::string& text) {
    std::optional<AutoplayRange> range = ParseAutoplayRange(text);
    if (!range) {
        std::fprintf(stderr, "--autoplay needs FROM-TO (like 1-60) or one level number, got '%s'\n",
                     text.c_str());
        return kBadRangeExitCode;
    }
    AutoplayDriver driver(session);
    // The bot's lines are the run's output; the game's diagnostic lines show only when --log asks for them.
    if (session.Options().log.empty()) {
        driver.Quiet();
    }
    bool menu = driver.WaitUntil(
        [] { return GameManager::Ins && UIController::Ins && ActiveObject(UIController::Ins->panelMain); },
        kStartTimeout);
    if (!menu) {
        std::fprintf(stderr, "autoplay: the main menu never showed\n");
        return 1;
    }
    // The launch sequence settles (its after-load ad, its log lines) before the bot reports anything.
    driver.Frames(int(kLaunchSettleSeconds / session.Options().fixedDt));
    // Taken only after the settling frames, and checked again, because the earlier wait proves
    // nothing about the objects now.
    Ref<GameManager> gm(GameManager::Ins);
    Ref<UIController> ui(UIController::Ins);
    if (!gm || !ui) {
        std::fprintf(stderr, "autoplay: the game's managers went away as it started\n");
        return 1;
    }
    int last = range->to == 0 ? gm->limitLevel : range->to;
    if (range->from > gm->limitLevel || last > gm->limitLevel) {
        std::fprintf(stderr, "--autoplay: the campaign has levels 1-%d\n", gm->limitLevel);
        return kBadRangeExitCode;
    }
    // As the level selector would, with the level unlocked if the player has not reached it.
    if (gm->curLevel != range->from) {
        // Only ever raised, so starting at level 3 with 10 unlocked keeps the 10.
        gm->maxLevel = std::max(gm->maxLevel, range->from);
        gm->curLevel = range->from;
        gm->SaveData();
    }

    Say("Zorvex autoplay: levels " + std::to_string(range->from) + " to " + std::to_string(last));
    Say("");
    Say("  level  mode   result   army    time");
    LevelWatch watch;
    int won = 0;
    bool pressed = Press(driver, "BtnStart", ui->panelMain);
    // A failed Press, or a manager that went away, ends the loop; the summary is still printed.
    for (int number = range->from; number <= last && pressed && gm && ui; ++number) {
        if (!driver.WaitUntil([&] { return watch.Ready(number); }, kLoadTimeout)) {
            Say("  level " + std::to_string(number) + " never loaded");
            break;
        }
        watch.Remember();
        double start = driver.Seconds();
        bool board = GameManager::IsBoardLevel(number);
        const char* mode = board ? "board" : ChaseLevel::Ins ? "zone" : "route";
        Outcome outcome = PlayLevel(driver, ui, number);
        char line[160];
        std::snprintf(line, sizeof line, "  %5d  %-5s  %-6s  %5d  %5.1f s%s%s", number, mode,
                      outcome.won ? "won" : "lost", HeroArmy(board), driver.Seconds() - start,
                      outcome.detail.empty() ? "" : "   ", outcome.detail.c_str());
        Say(line);
        // The way on leads through the win screen's button, so a loss ends the run.
        if (!outcome.won) {
            break;
        }
        ++won;
        // The win counts once the screen has faded in: that is when the counters move on.
        Ref<GameObject> content = ui ? ui->contentWin : nullptr;
        if (!driver.WaitUntil([&] { return ActiveObject(content) && driver.Shown("BtnNextWin"); },
                              kScreenTimeout)) {
            Say("  the win screen of level " + std::to_string(number) + " never finished showing");
            break;
        }
        // After the last level the button stays unpressed, so the run does not move on past its
        // range.
        if (number < last) {
            pressed = ui && Press(driver, "BtnNextWin", ui->panelWin);
        }
    }
    int count = last - range->from + 1;
    std::string progress = gm ? ". Next level to play: " + std::to_string(gm->curLevel) +
                                    ", unlocked up to " + std::to_string(gm->maxLevel) + "."
                              : ".";
    Say("");
    Say("Won " + std::to_string(won) + " of " + std::to_string(count) + " levels in " +
        Clock(driver.Seconds()) + " of game time" +
        (driver.AdsClosed() > 0 ? ", closing " + std::to_string(driver.AdsClosed()) + " ads" : "") +
        progress);
    // Levels 3 to 5 make a count of 3, so two wins and a loss return 1.
    return won == count ? 0 : 1;
}

}  // namespace zx
