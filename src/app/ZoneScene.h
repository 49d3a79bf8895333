// The zone-chase parts of the home scene: the loader of zone maps and the state dump section `zone`.
#pragma once

namespace zx {

void BuildZoneParts();

}  // namespace zx
