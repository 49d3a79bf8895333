#include "services/ads/APIInfo.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/NumberText.h"
#include "core/json/JsonReader.h"

namespace zx {
namespace {

using Json = nlohmann::ordered_json;

// Remote texts are outside input: deeper nesting than any record needs is refused before parsing.
constexpr int kMaxDepth = 16;

template <class Self, class Visitor>
void VisitFields(Self& r, Visitor&& v) {
    v("IsUseAdmob", r.IsUseAdmob);
    v("bannerType", r.bannerType);
    v("ID_APP", r.ID_APP);
    v("ID_BANNER", r.ID_BANNER);
    v("ID_FULL", r.ID_FULL);
    v("ID_REWARD", r.ID_REWARD);
    v("IsUseVireoAds", r.IsUseVireoAds);
    v("VIREO_ID", r.VIREO_ID);
    v("IsUseFacebookAds", r.IsUseFacebookAds);
    v("FB_ID_BANNER", r.FB_ID_BANNER);
    v("FB_ID_FULL", r.FB_ID_FULL);
    v("FB_ID_REWARD", r.FB_ID_REWARD);
    v("IsUseWaterFall", r.IsUseWaterFall);
    v("AdNetworkCalls", r.AdNetworkCalls);
    v("AdNetworkCallNumsFull", r.AdNetworkCallNumsFull);
    v("AdNetworkCallNumsVideo", r.AdNetworkCallNumsVideo);
    v("IsRefocusShowAds", r.IsRefocusShowAds);
    v("timeBetweenRefocusShow", r.timeBetweenRefocusShow);
    v("IsAfterLoadShowFull", r.IsAfterLoadShowFull);
    v("timeBetweenAfterLoadShowFull", r.timeBetweenAfterLoadShowFull);
    v("timeInterstitial", r.timeInterstitial);
    v("maxClickBanner", r.maxClickBanner);
    v("maxClickFull", r.maxClickFull);
    v("maxClickVideo", r.maxClickVideo);
    v("ChanceShowAdsRefocus", r.ChanceShowAdsRefocus);
    v("ChanceShowAdsAfterLoad", r.ChanceShowAdsAfterLoad);
    v("ChanceShowAdsFull", r.ChanceShowAdsFull);
    v("MoreGameId", r.MoreGameId);
    v("MoreGameGridId", r.MoreGameGridId);
    v("IsFirstTimeOpenShow", r.IsFirstTimeOpenShow);
    v("IsUseVireoBanner", r.IsUseVireoBanner);
}

// The shortest decimal that reads back as the same float, so 0.1f is written 0.1.
double ShortestDouble(float value) {
    return ParseDecimal(ShortestText(value)).value_or(value);
}

Json ToJson(bool value) {
    return value;
}
Json ToJson(int32_t value) {
    return value;
}
Json ToJson(float value) {
    return ShortestDouble(value);
}
Json ToJson(const std::string& value) {
    return value;
}
Json ToJson(BannerType value) {
    return static_cast<int32_t>(value);
}
Json ToJson(AdNetworkType value) {
    return static_cast<int32_t>(value);
}
Json ToJson(const AdNetworkCall& call) {
    Json out = Json::object();
    out["type"] = static_cast<int32_t>(call.type);
    out["numShow"] = call.numShow;
    return out;
}
template <class T>
Json ToJson(const std::vector<T>& list) {
    Json out = Json::array();
    for (const T& item : list) {
        out.push_back(ToJson(item));
    }
    return out;
}

bool Read(const Json& in, bool& out) {
    if (!in.is_boolean()) {
        return false;
    }
    out = in.get<bool>();
    return true;
}

bool Read(const Json& in, int32_t& out) {
    if (in.is_number_unsigned()) {
        auto value = in.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    if (!in.is_number_integer()) {
        return false;
    }
    auto value = in.get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool Read(const Json& in, float& out) {
    if (!in.is_number()) {
        return false;
    }
    double value = in.get<double>();
    if (!(value >= -std::numeric_limits<float>::max() && value <= std::numeric_limits<float>::max())) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool Read(const Json& in, std::string& out) {
    if (!in.is_string()) {
        return false;
    }
    out = in.get<std::string>();
    return true;
}

template <class Enum>
bool ReadEnum(const Json& in, Enum& out) {
    int32_t value = 0;
    if (!Read(in, value)) {
        return false;
    }
    out = static_cast<Enum>(value);
    return true;
}

bool Read(const Json& in, BannerType& out) {
    return ReadEnum(in, out);
}
bool Read(const Json& in, AdNetworkType& out) {
    return ReadEnum(in, out);
}

bool Read(const Json& in, AdNetworkCall& out) {
    if (!in.is_object()) {
        return false;
    }
    AdNetworkCall call;
    if (auto it = in.find("type"); it != in.end() && !Read(*it, call.type)) {
        return false;
    }
    if (auto it = in.find("numShow"); it != in.end() && !Read(*it, call.numShow)) {
        return false;
    }
    out = call;
    return true;
}

template <class T>
bool Read(const Json& in, std::vector<T>& out) {
    if (!in.is_array()) {
        return false;
    }
    std::vector<T> list;
    for (const Json& item : in) {
        T value{};
        if (!Read(item, value)) {
            return false;
        }
        list.push_back(value);
    }
    out = std::move(list);
    return true;
}

// Whether a value read from a record means something to the ad policy. Every integer member of the record is
// a count of seconds or of clicks; the chances are probabilities; enumerations hold one of their values.
bool Meaningful(bool) {
    return true;
}
bool Meaningful(int32_t value) {
    return value >= 0;
}
bool Meaningful(float value) {
    return value >= 0 && value <= 1;
}
bool Meaningful(const std::string&) {
    return true;
}
bool Meaningful(BannerType value) {
    return value >= BannerType::Banner && value <= BannerType::Adaptive;
}
bool Meaningful(AdNetworkType value) {
    return value >= AdNetworkType::ADMOB && value <= AdNetworkType::FB;
}
bool Meaningful(const AdNetworkCall& call) {
    return Meaningful(call.type) && call.numShow >= 0;
}
template <class T>
bool Meaningful(const std::vector<T>& list) {
    for (const T& item : list) {
        if (!Meaningful(item)) {
            return false;
        }
    }
    return true;
}

// A value as a log line can hold it.
std::string Excerpt(const Json& value) {
    constexpr size_t kMaxChars = 60;
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() <= kMaxChars ? text : text.substr(0, kMaxChars) + "...";
}

}  // namespace

std::string APIInfo::ToText() const {
    Json out = Json::object();
    VisitFields(*this, [&](const char* name, const auto& field) { out[name] = ToJson(field); });
    return out.dump();
}

std::optional<APIInfo> APIInfo::FromText(const std::string& text) {
    return FromText(text, APIInfo());
}

std::optional<APIInfo> APIInfo::FromText(const std::string& text, const APIInfo& base) {
    json::ParseResult parsed = json::Parse(text, kMaxDepth);
    if (!parsed.Ok()) {
        Log::Info("APIInfo: record text " + parsed.error);
        return std::nullopt;
    }
    if (!parsed.value.is_object()) {
        return std::nullopt;
    }
    const Json in(parsed.value);
    APIInfo record = base;
    VisitFields(record, [&](const char* name, auto& field) {
        auto it = in.find(name);
        if (it == in.end()) {
            return;
        }
        auto read = field;
        if (!Read(*it, read)) {
            Log::Info(std::string("APIInfo: member ") + name + " has the wrong type, default kept");
        } else if (!Meaningful(read)) {
            Log::Info(std::string("APIInfo: member ") + name + " is out of range (" + Excerpt(*it) +
                      "), default kept");
        } else {
            field = std::move(read);
        }
    });
    return record;
}

}  // namespace zx
