// The ad settings record that tunes every ad decision, and its JSON text form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zx {

// Stored as plain integers: values outside the list are kept and passed over where they are read.
enum class AdNetworkType : int32_t { ADMOB = 0, VIREO = 1, FB = 2 };
enum class BannerType : int32_t { Banner = 0, SmartBanner = 1, Adaptive = 2 };

struct AdNetworkCall {
    AdNetworkType type = AdNetworkType::ADMOB;
    int32_t numShow = 0;

    friend bool operator==(const AdNetworkCall&, const AdNetworkCall&) = default;
};

struct APIInfo {
    bool IsUseAdmob = false;
    BannerType bannerType = BannerType::Banner;
    std::string ID_APP;
    std::string ID_BANNER;
    std::string ID_FULL;
    std::string ID_REWARD;
    bool IsUseVireoAds = false;
    std::string VIREO_ID;
    bool IsUseFacebookAds = false;
    std::string FB_ID_BANNER;
    std::string FB_ID_FULL;
    std::string FB_ID_REWARD;
    bool IsUseWaterFall = true;
    std::vector<AdNetworkType> AdNetworkCalls;
    std::vector<AdNetworkCall> AdNetworkCallNumsFull;
    std::vector<AdNetworkCall> AdNetworkCallNumsVideo;
    bool IsRefocusShowAds = true;
    int32_t timeBetweenRefocusShow = 5;
    bool IsAfterLoadShowFull = true;
    int32_t timeBetweenAfterLoadShowFull = 5;
    int32_t timeInterstitial = 20;
    int32_t maxClickBanner = 3;
    int32_t maxClickFull = 3;
    int32_t maxClickVideo = 3;
    float ChanceShowAdsRefocus = 0.5f;
    float ChanceShowAdsAfterLoad = 0.5f;
    float ChanceShowAdsFull = 0.5f;
    // The promotion sheet's document key comes from the build's settings, never from code.
    std::string MoreGameId;
    std::string MoreGameGridId = "0";
    bool IsFirstTimeOpenShow = true;
    bool IsUseVireoBanner = true;

    friend bool operator==(const APIInfo&, const APIInfo&) = default;

    // One JSON object, a member per field in declaration order.
    std::string ToText() const;
    // Nothing when the text is not a JSON object. Missing members keep their defaults; a member of the
    // wrong type is logged and keeps its default too.
    static std::optional<APIInfo> FromText(const std::string& text);
    // The same with the defaults taken from `base` (settings laid over a build's record).
    static std::optional<APIInfo> FromText(const std::string& text, const APIInfo& base);
};

}  // namespace zx
