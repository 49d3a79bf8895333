// The `prototype` section of the state dump: screen, node map, unit, flags, arrows, save file values.
#pragma once

namespace zx {

void RegisterPrototypeState();

}  // namespace zx
