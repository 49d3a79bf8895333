// The kind of a board button: army buttons join paths and add their army, decoration buttons stand in the
// way.
#pragma once

namespace zx {

enum class TypeBtn {
    User = 1,
    Decor = 2,
};

}  // namespace zx
