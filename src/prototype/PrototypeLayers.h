// Physics layers of the prototype's pieces; what a contact does depends on the other collider's layer.
#pragma once

namespace zx {

constexpr int kRoadLayer = 8;
constexpr int kNodeLayer = 9;
constexpr int kEnemyLayer = 10;
constexpr int kBigBossLayer = 11;
constexpr int kUnitLayer = 13;
constexpr int kTrapLayer = 15;
constexpr int kHostageLayer = 16;

}  // namespace zx
