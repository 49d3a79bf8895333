/*
 * Translates unit kinds to their level-file names and back through one table, so the two
 * directions cannot disagree.
 */
#include "game/common/TypePoint.h"

#include <array>
#include <utility>

namespace zx {
namespace {

// A new kind needs a row here and a larger array size; without the row it prints as "?" and its
// name is not recognised.
constexpr std::array<std::pair<TypePoint, std::string_view>, 16> kNames{{
    {TypePoint::None, "None"},
    {TypePoint::User, "User"},
    {TypePoint::MEnemy, "MEnemy"},
    {TypePoint::REnemy, "REnemy"},
    {TypePoint::Boss, "Boss"},
    {TypePoint::Prisoner, "Prisoner"},
    {TypePoint::MSoldier, "MSoldier"},
    {TypePoint::RSoldier, "RSoldier"},
    {TypePoint::Prisoner2, "Prisoner2"},
    {TypePoint::Prisoner3, "Prisoner3"},
    {TypePoint::ItemX2, "ItemX2"},
    {TypePoint::Trap, "Trap"},
    {TypePoint::Boss2, "Boss2"},
    {TypePoint::Boss3, "Boss3"},
    {TypePoint::Bomb, "Bomb"},
    {TypePoint::ItemX3, "ItemX3"},
}};

}  // namespace

std::string_view TypePointName(TypePoint type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) {
            return name;
        }
    }
    return "?";
}

// The match is exact, including case: "menemy" gives nullopt, which is distinct from the kind
// None.
std::optional<TypePoint> TypePointFromName(std::string_view name) {
    for (const auto& [value, spelled] : kNames) {
        if (spelled == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace zx
