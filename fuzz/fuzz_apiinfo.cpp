// Feeds arbitrary bytes to the ad settings record reader, alone and laid over a record; whatever it accepts
// must print and read back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "services/ads/APIInfo.h"

namespace {

void MustRoundTrip(const zx::APIInfo& record) {
    std::optional<zx::APIInfo> again = zx::APIInfo::FromText(record.ToText());
    if (!again || !(*again == record)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zx::Log::SetEnabled(false);
    // The reader takes a std::string, so the copy is unavoidable; it holds exactly the input's bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<zx::APIInfo> record = zx::APIInfo::FromText(text);
    if (!record) {
        return 0;
    }
    MustRoundTrip(*record);
    // Laid over a record that differs from the defaults everywhere, as remote settings are laid over a
    // build's.
    zx::APIInfo base;
    base.IsUseAdmob = true;
    base.bannerType = zx::BannerType::Adaptive;
    base.ID_APP = "base-app";
    base.IsUseWaterFall = false;
    base.AdNetworkCalls = {zx::AdNetworkType::VIREO};
    base.AdNetworkCallNumsFull = {{zx::AdNetworkType::FB, 2}};
    base.timeInterstitial = 45;
    base.ChanceShowAdsFull = 0.25f;
    base.MoreGameGridId = "7";
    std::optional<zx::APIInfo> over = zx::APIInfo::FromText(text, base);
    if (!over) {
        std::abort();
    }
    MustRoundTrip(*over);
    // Reading the same text over its own result changes nothing.
    std::optional<zx::APIInfo> twice = zx::APIInfo::FromText(text, *record);
    if (!twice || !(*twice == *record)) {
        std::abort();
    }
    return 0;
}
