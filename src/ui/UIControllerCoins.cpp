// Coins: the stored balance, its three labels, and the flying-coin reward.
#include "ui/UIController.h"

#include <algorithm>
#include <cstdint>

#include "core/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Time.h"
#include "game/common/ArcPath.h"
#include "game/common/CanvasScale.h"
#include "game/common/Saturating.h"
#include "game/progress/GameManager.h"
#include "ui/ScreenActions.h"

namespace zx {
namespace {

constexpr float kCoinArcRadius = 5 * kCanvasUnitsPerWorldUnit;
constexpr float kCoinFlightSeconds = 0.5;
constexpr double kCoinInterval = 0.1;

}  // namespace

using namespace screens;

// Adds to the balance instead of replacing it; SetCoin(0) leaves the amount alone and refreshes
// the labels. The sum stops at the integer limits instead of wrapping.
void UIController::SetCoin(int num) {
    int balance = SaturatingAdd(Prefs::GetInt(GameManager::CoinPref, 0), num);
    Prefs::SetInt(GameManager::CoinPref, balance);
    SetTxtCoin();
}

// Same sum as SetCoin, but the labels keep their old text until something calls SetTxtCoin, as a
// landing coin does.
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
        // Both ends are looked up again for each coin, since either object may go during the
        // waits. A missing target makes the end equal the start, and the flight then skips its
        // arc.
        Vector2 start = root ? PointOf(*root) : Vector2{};
        if (coin) {
            coin->transform.SetPosition(transform().TransformPoint(start));
            start = PointOf(*coin);
        }
        Vector2 end = target ? PointOf(*target) : start;
        // The last coin carries the callback, so it runs once, when that coin lands.
        std::function<void()> landed = i == coinCount - 1 ? callback : nullptr;
        // FollowArcCoin adds this share back as its first step, so the total holds. Ten coins
        // worth 3 with 130 stored: the labels stand at 100 when refreshed at the start, and the
        // first landing shows 103.
        coinsInFlight_ -= coinvalue;
        StartCoroutine(
            FollowArcCoin(coin, start, end, kCoinArcRadius, kCoinFlightSeconds, coinvalue, landed));
        // Shorter than a flight, so coins overlap: ten leave over about 0.9 seconds and the last
        // lands at about 1.4.
        co_await Wait(kCoinInterval);
    }
}

Co UIController::FollowArcCoin(Ref<GameObject> mover, Vector2 start, Vector2 end, float radius,
                               float duration, int coinvalue, std::function<void()> callback) {
    coinsInFlight_ += coinvalue;
    // A zero duration would divide by zero below; such a flight lands at once.
    if ((end - start).Magnitude() > 0 && duration > 0) {
        ArcPath arc = ArcPath::Make(start, end, radius);
        float progress = 0;
        while (progress < 1) {
            if (mover) {
                mover->transform.SetPosition(transform().TransformPoint(arc.PointAt(progress)));
            }
            // A 0.02 second frame in a 0.5 second flight adds 0.04, about 25 frames.
            progress += static_cast<float>(Time::deltaTime) / duration;
            co_await NextFrame();
        }
    }
    if (mover) {
        // The loop ends without drawing progress 1, so the coin is put on its end point here.
        mover->transform.SetPosition(transform().TransformPoint(end));
        Destroy(mover.Get());
    }
    // Taken off before the labels are redrawn, so they include this coin by the time the callback
    // runs.
    coinsInFlight_ -= coinvalue;
    SetTxtCoin();
    if (callback) {
        callback();
    }
}

}  // namespace zx
