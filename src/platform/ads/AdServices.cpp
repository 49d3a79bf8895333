/*
 * Keeps the pair of ad networks in one static object, built on first use with null networks and
 * changed by Install.
 */
#include "platform/ads/AdServices.h"

#include "platform/ads/NullAdNetworks.h"

namespace zx::AdServices {
namespace {

struct Installed {
    std::unique_ptr<PrimaryAdNetwork> primary = std::make_unique<NullPrimaryAdNetwork>();
    std::unique_ptr<SecondaryAdNetwork> secondary = std::make_unique<NullSecondaryAdNetwork>();
};

Installed& Get() {
    static Installed installed;
    return installed;
}

}  // namespace

PrimaryAdNetwork& Primary() {
    return *Get().primary;
}
SecondaryAdNetwork& Secondary() {
    return *Get().secondary;
}

void Install(std::unique_ptr<PrimaryAdNetwork> primary, std::unique_ptr<SecondaryAdNetwork> secondary) {
    // A null argument puts the null network back, so Primary() and Secondary() can dereference
    // without a check. The network replaced is destroyed here, which ends references taken from it
    // earlier.
    Get().primary = primary ? std::move(primary) : std::make_unique<NullPrimaryAdNetwork>();
    Get().secondary = secondary ? std::move(secondary) : std::make_unique<NullSecondaryAdNetwork>();
}

bool FullScreenShown() {
    return !Primary().OnScreen().fullScreen.empty() || !Secondary().OnScreen().fullScreen.empty();
}

}  // namespace zx::AdServices
