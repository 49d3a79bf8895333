// The kind of a unit, which decides how soldier figures act toward it.
#pragma once

namespace zx {

enum class TypeCharacter {
    User = 1,
    MEnemy = 2,
    REnemy = 3,
    Boss = 4,
    Prisoner = 5,
    MSoldier = 6,
    RSoldier = 7,
    Prisoner2 = 8,
    Prisoner3 = 9,
    Itemx2 = 10,
    Trap = 11,
};

}  // namespace zx
