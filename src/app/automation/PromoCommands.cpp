/*
 * Lets a script drive the cross-promotion, the store facade and the review prompt. A `promo` line
 * is checked before the run by CheckPromo and carried out by Promo, which hands `wait` to WaitFor
 * and passes the other verbs to the manager or to the view for the current orientation. When there
 * is nothing to act on, the handlers log a note with the line number and the script goes on. Apart
 * from `wait`, each command ends by running one frame.
 */
#include "app/automation/PromoCommands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>

#include "core/Log.h"
#include "core/NumberText.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/simulated/SimulatedReviewService.h"
#include "services/ads/API.h"
#include "services/promo/MoregameFull.h"
#include "services/promo/MoregameItemUi.h"
#include "services/promo/MoregameManager.h"
#include "services/store/TestRateApp.h"

namespace zx {
namespace {

void Note(const ScriptLine& line, const std::string& text) {
    Log::Info("script line " + std::to_string(line.number) + ": " + text);
}

MoregameItemUi* SmallView() {
    // Gives null both when no such object exists and when it lacks the component, so callers need
    // a single check.
    GameObject* object = Engine::Get().FindAnywhere("MoregameItemUi");
    return object ? object->GetComponent<MoregameItemUi>() : nullptr;
}

MoregameFull* FullView() {
    MoregameManager* manager = MoregameManager::Ins;
    if (!manager) {
        return nullptr;
    }
    // Picks the view for the current orientation; that reference may itself be empty, so the
    // caller still checks for null.
    return (API::IsPortrail() ? manager->verFull : manager->horFull).Get();
}

// Runs frames until the promotion reaches `what` or `seconds` of real time pass. Downloads finish in real
// time on worker threads while a headless run's frames race ahead, so a script waits for them here.
void WaitFor(ScriptContext& context, const ScriptLine& line, const std::string& what, double seconds) {
    // Looks the manager up afresh on each call, so a wait may begin before the manager exists.
    auto reached = [&what] {
        MoregameManager* manager = MoregameManager::Ins;
        if (!manager) {
            return false;
        }
        if (what == "loaded") {
            return manager->IsCatalogueReady();
        }
        if (what == "full") {
            return manager->IsFullCatalogueReady() && manager->HasFullPicture();
        }
        if (what.rfind("video-frames:", 0) == 0) {
            auto slot = manager->fullMoreGameVideos;
            // The number starts after the 13 characters of "video-frames:", so "video-frames:30"
            // waits until the texture's version is at least 30. A missing slot or texture counts
            // as not reached.
            return slot && slot->texture &&
                   slot->texture->version >= std::strtoull(what.c_str() + 13, nullptr, 10);
        }
        if (what.rfind("small:", 0) == 0) {
            // "small:" is 6 characters long; "small:3" is reached once shownSmall holds three
            // entries, and "small:0" at once.
            return manager->shownSmall.size() >= std::strtoul(what.c_str() + 6, nullptr, 10);
        }
        // Any other word ends up here, which after CheckPromo means "media": the full catalogue is
        // ready and the manager has no work under way.
        return manager->IsFullCatalogueReady() && !manager->IsBusy();
    };
    auto start = std::chrono::steady_clock::now();
    auto limit = std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so a state already reached costs no frame and is
    // never reported as late. A quit request ends the wait without a note.
    while (!reached() && !context.QuitRequested()) {
        if (std::chrono::steady_clock::now() - start > limit) {
            Note(line, "promo wait " + what + ": not reached in " + line.args[1] + " s");
            return;
        }
        context.RunFrames(1);
        // Gives the worker threads time to run and keeps this loop from taking a whole core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// In seconds. The message in CheckPromo spells the number out, so the two have to change together.
constexpr double kLongestWait = 120;

// "PREFIX" followed by a whole number.
bool IsCount(const std::string& what, const std::string& prefix) {
    // The size test matters because all_of is true for an empty range: without it a bare "small:"
    // would pass. "small:12" passes, while "small:-1" and "small:1x" do not.
    return what.size() > prefix.size() && what.rfind(prefix, 0) == 0 &&
           std::all_of(what.begin() + long(prefix.size()), what.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Checked with the whole script: a verb the promotion does not know, or a wait that could never end, stops
// the run before it starts rather than passing unnoticed.
std::optional<std::string> CheckPromo(const ScriptLine& line) {
    const std::string& verb = line.args[0];
    const std::string target = line.args.size() > 1 ? line.args[1] : "";
    if (verb == "click" || verb == "close") {
        if (target != "small" && target != "full") {
            return "'promo " + verb + "' needs small or full";
        }
        return std::nullopt;
    }
    // Whatever follows these verbs is accepted here; for `full`, a location that shows nothing is
    // only noted when the command runs.
    if (verb == "load" || verb == "full") {
        return std::nullopt;
    }
    if (verb != "wait") {
        return "'" + verb + "' is not one of the words 'promo' takes";
    }
    // An empty target is allowed, since Promo then waits for "media".
    if (!target.empty() && target != "loaded" && target != "full" && target != "media" &&
        !IsCount(target, "small:") && !IsCount(target, "video-frames:")) {
        return "'promo wait' waits for loaded, full, media, small:N or video-frames:N, not '" + target + "'";
    }
    if (line.args.size() > 2) {
        std::optional<double> seconds = ParseDecimal(line.args[2]);
        // Both 0 and 120 are accepted. The finite test is needed for NaN, which would slip through
        // the two comparisons after it.
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > kLongestWait) {
            return "'" + line.args[2] + "' is not a number of seconds from 0 to 120";
        }
    }
    return std::nullopt;
}

void Promo(ScriptContext& context, const ScriptLine& line) {
    if (line.args[0] == "wait") {
        // Ten seconds when the script gives none. The clamp raises a 0 to 0.1, so even the
        // shortest wait has time for a few tries.
        double seconds = line.args.size() > 2 ? line.Number(2) : 10;
        WaitFor(context, line, line.args.size() > 1 ? line.args[1] : "media",
                std::clamp(seconds, 0.1, kLongestWait));
        return;
    }
    const std::string& verb = line.args[0];
    const std::string target = line.args.size() > 1 ? line.args[1] : "";
    MoregameManager* manager = MoregameManager::Ins;
    if (!manager) {
        Note(line, "promo " + verb + ": no promotion manager");
    } else if (verb == "load") {
        manager->StartLoadMoreGame();
    } else if (verb == "full") {
        bool shown = manager->ShowMoreGameFull(target, nullptr, false);
        // With `load` and `full` dealt with, only `click` and `close` remain, so in the branches
        // below an else after "click" means close.
        Note(line, std::string("promo full: ") + (shown ? "shown" : "nothing shown"));
    } else if (target != "small" && target != "full") {
        Note(line, "promo " + verb + " needs small or full");
    } else if (target == "small") {
        MoregameItemUi* view = SmallView();
        if (!view || !view->IsShowing()) {
            Note(line, "promo " + verb + " small: the small view shows nothing");
        } else if (verb == "click") {
            view->OnClick();
        } else {
            view->OnClickClose();
        }
    } else {
        MoregameFull* view = FullView();
        if (!view || !view->gameObject->activeSelf()) {
            Note(line, "promo " + verb + " full: the full view is not open");
        } else if (verb == "click") {
            view->OnClick();
        } else {
            view->OnClickClose();
        }
    }
    context.RunFrames(1);
}

void Store(ScriptContext& context, const ScriptLine& line) {
    if (!API::Ins) {
        Note(line, "store: no facade");
    } else if (line.args[0] == "rate") {
        // The command's word list admits rate, more and share only, so the last branch stands for
        // share.
        API::Ins->RateApp();
    } else if (line.args[0] == "more") {
        API::Ins->MoreGame();
    } else {
        API::Ins->ShareApp();
    }
    context.RunFrames(1);
}

// `request` goes through the TestRateApp on the overlay object, while `rate` and `dismiss` answer
// a prompt that is already up, so a request has to come first.
void ReviewCommand(ScriptContext& context, const ScriptLine& line) {
    const std::string& verb = line.args[0];
    if (verb == "request") {
        GameObject* overlay = Engine::Get().FindAnywhere("PromoOverlay");
        TestRateApp* rate = overlay ? overlay->GetComponent<TestRateApp>() : nullptr;
        if (rate) {
            rate->ShowTheReview();
        } else {
            Note(line, "review request: no review object");
        }
    } else {
        // The cast gives null when another review service is in use; that case and a refused
        // answer share one note.
        auto* service = dynamic_cast<SimulatedReviewService*>(&Review::Get());
        if (!service || !service->Answer(verb == "rate")) {
            Note(line, "review " + verb + ": no review prompt on screen");
        }
    }
    context.RunFrames(1);
}

}  // namespace

void AddPromoCommands(CommandSet& commands) {
    CommandSpec promo({ArgKind::Word, ArgKind::Word, ArgKind::Word}, {}, 2);
    // Set before the spec is moved into the command set, as the moved-from spec is no longer used.
    promo.check = CheckPromo;
    commands.Add("promo", std::move(promo), Promo);
    commands.Add("store", {{ArgKind::Word}, {"rate", "more", "share"}}, Store);
    commands.Add("review", {{ArgKind::Word}, {"request", "rate", "dismiss"}}, ReviewCommand);
}

}  // namespace zx
