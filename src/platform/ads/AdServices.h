// The ad networks the game talks to: installed by the front end (simulated on the desktop, fakes in tests).
#pragma once

#include <memory>

#include "platform/ads/PrimaryAdNetwork.h"
#include "platform/ads/SecondaryAdNetwork.h"

namespace zx::AdServices {

// Until something is installed these are null networks that never fill.
PrimaryAdNetwork& Primary();
SecondaryAdNetwork& Secondary();
void Install(std::unique_ptr<PrimaryAdNetwork> primary, std::unique_ptr<SecondaryAdNetwork> secondary);
// Whether either network has a full-screen ad up (or starting) now.
bool FullScreenShown();

}  // namespace zx::AdServices
