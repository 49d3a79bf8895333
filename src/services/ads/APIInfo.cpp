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

using Reader = json::JsonReader;

// Each Read takes a value of the member's type, or keeps the fault with its location in the reader.
template <class T, class Value>
bool Take(std::optional<Value> value, T& out) {
    if (!value) {
        return false;
    }
    out = static_cast<T>(std::move(*value));
    return true;
}

bool Read(const Reader& in, bool& out) {
    return Take(in.AsBool(), out);
}
bool Read(const Reader& in, int32_t& out) {
    return Take(in.AsInt(), out);
}
bool Read(const Reader& in, float& out) {
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    return Take(in.AsNumber(-kFloatMax, kFloatMax), out);
}
bool Read(const Reader& in, std::string& out) {
    return Take(in.AsString(), out);
}
// Enumerations are stored as plain integers; whether one names a value is the policy's question.
bool Read(const Reader& in, BannerType& out) {
    return Take(in.AsInt(), out);
}
bool Read(const Reader& in, AdNetworkType& out) {
    return Take(in.AsInt(), out);
}

// Members other than the two are left alone: the record comes from a peer that may add some.
bool Read(const Reader& in, AdNetworkCall& out) {
    if (!in.Object()) {
        return false;
    }
    AdNetworkCall call;
    call.type = static_cast<AdNetworkType>(in.IntOr("type", static_cast<int32_t>(call.type)));
    call.numShow = in.IntOr("numShow", call.numShow);
    if (!in.Ok()) {
        return false;
    }
    out = call;
    return true;
}

template <class T>
bool Read(const Reader& in, std::vector<T>& out) {
    std::optional<std::vector<Reader>> items = in.Elements();
    if (!items) {
        return false;
    }
    std::vector<T> list;
    for (const Reader& item : *items) {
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
std::string Excerpt(const nlohmann::json& value) {
    constexpr size_t kMaxChars = 60;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
    APIInfo record = base;
    VisitFields(record, [&](const char* name, auto& field) {
        // A reader per member, so that one member's fault leaves the others to be taken.
        Reader in(parsed.value);
        if (!in.Has(name)) {
            return;
        }
        std::optional<Reader> member = in.Field(name);
        auto read = field;
        if (!Read(*member, read)) {
            Log::Info("APIInfo: member " + in.Fault() + "; default kept");
        } else if (!Meaningful(read)) {
            Log::Info(std::string("APIInfo: member ") + name + " is out of range (" +
                      Excerpt(member->Value()) + "), default kept");
        } else {
            field = std::move(read);
        }
    });
    return record;
}

}  // namespace zx
