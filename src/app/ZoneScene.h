// The zone-chase parts of the home scene: the loader of zone maps and the state dump section `zone`.
#pragma once

namespace zx {

void BuildZoneParts();
// The loader of "zone" maps; BuildZoneParts installs it.
void RegisterZoneLoader();

}  // namespace zx
