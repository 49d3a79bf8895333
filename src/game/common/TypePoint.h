// The kind of a route point or zone, which picks the unit it carries.
#pragma once

#include <optional>
#include <string_view>

namespace zx {

// Bomb and ItemX3 occur only on zones; route points use None to Boss3.
enum class TypePoint {
    None = 0,
    User = 1,
    MEnemy = 2,
    REnemy = 3,
    Boss = 4,
    Prisoner = 5,
    MSoldier = 6,
    RSoldier = 7,
    Prisoner2 = 8,
    Prisoner3 = 9,
    ItemX2 = 10,
    Trap = 11,
    Boss2 = 12,
    Boss3 = 13,
    Bomb = 14,
    ItemX3 = 15,
};

std::string_view TypePointName(TypePoint type);
// The kind spelled as in level files ("MEnemy"); nullopt for an unknown name.
std::optional<TypePoint> TypePointFromName(std::string_view name);

}  // namespace zx
