/*
 * Builds the built-in map row by row and adds army numbers without wrapping. Rows start as not in
 * play, and the ones given a Row replace them.
 */
#include "prototype/NodeMatrix.h"

#include <limits>

namespace zx {
namespace {

NodeRow EmptyRow() {
    NodeRow row{};
    // No MapType has this value; a zero here would read as BattleField and put the node in play.
    row[kKindColumn] = -1;
    return row;
}

NodeRow Row(std::initializer_list<int> roads, ObjType object, int32_t number) {
    NodeRow row{};
    // One direction is enough: RoadsOf finds a road flagged in either row.
    for (int to : roads) {
        row[to] = 1;
    }
    row[kObjectColumn] = static_cast<int32_t>(object);
    row[kNumberColumn] = number;
    return row;
}

}  // namespace

NodeMatrix BuiltInMap() {
    NodeMatrix m;
    m.fill(EmptyRow());
    m[1] = Row({3, 5}, ObjType::BigBoss, 30);
    m[3] = Row({6}, ObjType::NormalBoss, 20);
    m[5] = Row({8}, ObjType::NormalBoss, 20);
    m[6] = Row({10}, ObjType::Trap, 20);
    m[8] = Row({10}, ObjType::Hotstage, 20);
    m[10] = Row({}, ObjType::Player, 30);
    return m;
}

int32_t ArmySum(int32_t a, int32_t b) {
    int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (sum < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(sum);
}

}  // namespace zx
