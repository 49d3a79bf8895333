// The prototype's node map: a 13 x 15 matrix of roads, node kinds, objects and their numbers.
#pragma once

#include <array>
#include <cstdint>

namespace zx {

constexpr int kNodeCount = 13;
constexpr int kNodeColumns = 15;
// Columns 0-11 flag roads; only nodes 0-11 can be a road's far end.
constexpr int kRoadColumns = 12;
constexpr int kKindColumn = 12;
constexpr int kObjectColumn = 13;
constexpr int kNumberColumn = 14;

enum class MapType : int32_t { BattleField = 0, House = 1 };

enum class ObjType : int32_t {
    Nothing = 0,
    NormalBoss = 1,
    BigBoss = 2,
    Shield = 3,
    Hotstage = 4,
    Man = 5,
    Trap = 6,
    Player = 7,
};
constexpr int32_t kLastObjType = 7;

using NodeRow = std::array<int32_t, kNodeColumns>;
using NodeMatrix = std::array<NodeRow, kNodeCount>;

// The map in force until a level file is read.
NodeMatrix BuiltInMap();

inline bool InPlay(const NodeMatrix& m, int node) {
    return m[node][kKindColumn] == static_cast<int32_t>(MapType::BattleField);
}
inline ObjType ObjectAt(const NodeMatrix& m, int node) {
    return static_cast<ObjType>(m[node][kObjectColumn]);
}
inline bool HasRoad(const NodeMatrix& m, int from, int to) {
    return to < kRoadColumns && m[from][to] == 1;
}

// Saturating 32-bit sum: army numbers never wrap.
int32_t ArmySum(int32_t a, int32_t b);

}  // namespace zx
