#include "platform/ads/AdServices.h"

#include "testing/FakePrimaryAdNetwork.h"
#include "testing/FakeSecondaryAdNetwork.h"

namespace zx::AdServices {
namespace {

struct Installed {
    std::unique_ptr<PrimaryAdNetwork> primary = std::make_unique<FakePrimaryAdNetwork>();
    std::unique_ptr<SecondaryAdNetwork> secondary = std::make_unique<FakeSecondaryAdNetwork>();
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
    Get().primary = primary ? std::move(primary) : std::make_unique<FakePrimaryAdNetwork>();
    Get().secondary = secondary ? std::move(secondary) : std::make_unique<FakeSecondaryAdNetwork>();
}

}  // namespace zx::AdServices
