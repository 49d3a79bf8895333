// Numbers for the types component lookups ask about.
#include "engine/scene/ComponentType.h"

namespace zx {

size_t ComponentType::NextTarget() {
    static size_t next = 0;
    return next++;
}

}  // namespace zx
