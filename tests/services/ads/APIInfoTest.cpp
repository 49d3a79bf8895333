// The ad settings record's text form: member names and order, value forms, and lenient reading.
#include "services/ads/APIInfo.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Log.h"
#include "services/ads/OutsideText.h"

namespace zx {
namespace {

// A record meant to strain the text form: quotes to escape, integers at the 32-bit limit, zeros,
// and fractions that binary floats cannot hold exactly. Other tests also use it as a base, since a
// member that fell back to the defaults instead of the base would then show up. Changing a value
// here can change the texts expected further down.
APIInfo Unusual() {
    APIInfo r;
    r.IsUseAdmob = true;
    r.bannerType = BannerType::Adaptive;
    r.ID_APP = "app \"quoted\"";
    r.ID_BANNER = "b";
    r.ID_FULL = "f";
    r.ID_REWARD = "r";
    r.IsUseVireoAds = true;
    r.VIREO_ID = "v";
    r.IsUseFacebookAds = true;
    r.FB_ID_BANNER = "fb1";
    r.FB_ID_FULL = "fb2";
    r.FB_ID_REWARD = "fb3";
    r.IsUseWaterFall = false;
    // The order differs from the numeric order of the enumerators, so a reader or writer that
    // sorted the list would be caught.
    r.AdNetworkCalls = {AdNetworkType::VIREO, AdNetworkType::FB, AdNetworkType::ADMOB};
    r.AdNetworkCallNumsFull = {{AdNetworkType::ADMOB, 2}, {AdNetworkType::VIREO, 1}};
    // Zero shows is a value the reader accepts; the lowest count refused below is a negative one.
    r.AdNetworkCallNumsVideo = {{AdNetworkType::FB, 0}};
    r.IsRefocusShowAds = false;
    r.timeBetweenRefocusShow = 7;
    r.IsAfterLoadShowFull = false;
    r.timeBetweenAfterLoadShowFull = 8;
    r.timeInterstitial = 2147483647;
    r.maxClickBanner = 2147483647;
    r.maxClickFull = 0;
    r.maxClickVideo = 9;
    r.ChanceShowAdsRefocus = 0.1f;
    r.ChanceShowAdsAfterLoad = 1e-7f;
    r.ChanceShowAdsFull = 1;
    r.MoreGameId = "sheet";
    r.MoreGameGridId = "12";
    r.IsFirstTimeOpenShow = false;
    r.IsUseVireoBanner = false;
    return r;
}

TEST(APIInfoText, RoundTripsEveryField) {
    APIInfo original = Unusual();
    auto back = APIInfo::FromText(original.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, original);
    // Keeps the round trip meaningful: if Unusual() equalled the default record, a reader that
    // dropped the members would still pass the check above.
    EXPECT_NE(*back, APIInfo());
    auto defaults = APIInfo::FromText(APIInfo().ToText());
    ASSERT_TRUE(defaults);
    EXPECT_EQ(*defaults, APIInfo());
}

TEST(APIInfoText, MembersInDeclarationOrderWithPlainValueForms) {
    // ordered_json keeps members in the order of the text. Plain nlohmann::json sorts them by key,
    // which would hide a change in the writing order.
    auto json = nlohmann::ordered_json::parse(Unusual().ToText());
    std::vector<std::string> names;
    for (auto& [key, value] : json.items()) {
        names.push_back(key);
    }
    std::vector<std::string> expected = {"IsUseAdmob",
                                         "bannerType",
                                         "ID_APP",
                                         "ID_BANNER",
                                         "ID_FULL",
                                         "ID_REWARD",
                                         "IsUseVireoAds",
                                         "VIREO_ID",
                                         "IsUseFacebookAds",
                                         "FB_ID_BANNER",
                                         "FB_ID_FULL",
                                         "FB_ID_REWARD",
                                         "IsUseWaterFall",
                                         "AdNetworkCalls",
                                         "AdNetworkCallNumsFull",
                                         "AdNetworkCallNumsVideo",
                                         "IsRefocusShowAds",
                                         "timeBetweenRefocusShow",
                                         "IsAfterLoadShowFull",
                                         "timeBetweenAfterLoadShowFull",
                                         "timeInterstitial",
                                         "maxClickBanner",
                                         "maxClickFull",
                                         "maxClickVideo",
                                         "ChanceShowAdsRefocus",
                                         "ChanceShowAdsAfterLoad",
                                         "ChanceShowAdsFull",
                                         "MoreGameId",
                                         "MoreGameGridId",
                                         "IsFirstTimeOpenShow",
                                         "IsUseVireoBanner"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(json["IsUseAdmob"], true);
    EXPECT_EQ(json["bannerType"], 2);
    // Networks are written as numbers: VIREO is 1, FB is 2 and ADMOB is 0, so the list set in
    // Unusual() becomes [1,2,0]. Renumbering the enumerators would change the meaning of texts
    // already written.
    EXPECT_EQ(json["AdNetworkCalls"].dump(), "[1,2,0]");
    EXPECT_EQ(json["AdNetworkCallNumsFull"].dump(), R"([{"type":0,"numShow":2},{"type":1,"numShow":1}])");
    // The float must be written in its short form. Widened to double first, 0.1f would come out as
    // 0.10000000149011612.
    EXPECT_EQ(json["ChanceShowAdsRefocus"].dump(), "0.1");
    // Comparing the two positions checks the value's form: were it written 0.50, the longer search
    // would find nothing and the positions would differ.
    EXPECT_EQ(APIInfo().ToText().find("\"ChanceShowAdsFull\":0.5,"),
              APIInfo().ToText().find("\"ChanceShowAdsFull\""));
}

TEST(APIInfoText, NotAJsonObjectGivesNoRecord) {
    // Covers broken text, valid JSON whose root is not an object, a good object followed by stray
    // text, and deep nesting. Here the whole record is refused, unlike a bad member inside a good
    // object, which costs that member alone.
    for (const std::string& text :
         std::vector<std::string>{"", "O", "{", "[1,2]", "\"text\"", "12", "null", "{\"IsUseAdmob\":true} x",
                                  std::string(100, '[') + std::string(100, ']')}) {
        EXPECT_FALSE(APIInfo::FromText(text)) << text;
    }
}

TEST(APIInfoText, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    auto record = APIInfo::FromText(R"({"IsUseAdmob":true,"timeInterstitial":3,"Extra":[1]})");
    ASSERT_TRUE(record);
    APIInfo expected;
    expected.IsUseAdmob = true;
    expected.timeInterstitial = 3;
    EXPECT_EQ(*record, expected);
    auto base = Unusual();
    auto over = APIInfo::FromText(R"({"ID_BANNER":"other"})", base);
    ASSERT_TRUE(over);
    // Changed after the read, so base now serves as the expected result: the one member given is
    // replaced and the others come from the base, not from the defaults.
    base.ID_BANNER = "other";
    EXPECT_EQ(*over, base);
}

TEST(APIInfoText, WrongTypedMembersAreLoggedAndKeepDefaults) {
    std::vector<std::string> lines;
    // The listener holds a reference to `lines`, so it has to be removed before that vector goes
    // out of scope.
    Log::SetListener([&](std::string_view line) { lines.emplace_back(line); });
    auto record = APIInfo::FromText(
        R"({"IsUseAdmob":1,"timeInterstitial":2.5,"maxClickFull":4294967296,"ID_APP":7,)"
        R"("AdNetworkCalls":[0,"x"],"AdNetworkCallNumsFull":[{"type":1,"numShow":"2"}],)"
        R"("AdNetworkCallNumsVideo":[{"numShow":4}],"ChanceShowAdsFull":1e300,"maxClickVideo":5})");
    Log::SetListener({});
    ASSERT_TRUE(record);
    APIInfo expected;
    // An entry without a type is not a fault: it gets ADMOB, the network numbered 0, and keeps its
    // count of 4.
    expected.AdNetworkCallNumsVideo = {{AdNetworkType::ADMOB, 4}};
    expected.maxClickVideo = 5;
    EXPECT_EQ(*record, expected);
    // One line for each refused member: IsUseAdmob, timeInterstitial, maxClickFull, ID_APP,
    // AdNetworkCalls, AdNetworkCallNumsFull and ChanceShowAdsFull. The two members that were taken
    // log nothing.
    EXPECT_EQ(lines.size(), 7u);
}

// A remote record of one member and an ID_BANNER of "taken", read over `base`; the log lines it gives are
// added to `lines`.
std::optional<APIInfo> ReadOver(const APIInfo& base, const char* member, const char* value,
                                std::vector<std::string>& lines) {
    Log::SetListener([&](std::string_view line) { lines.emplace_back(line); });
    // The value is pasted in as raw JSON, so a text value must bring its own quotes.
    // maxClickBanner with -1 gives {"ID_BANNER":"taken","maxClickBanner":-1}.
    std::string text = std::string(R"({"ID_BANNER":"taken",")") + member + "\":" + value + "}";
    std::optional<APIInfo> record = APIInfo::FromText(text, base);
    // Detached before returning, because the listener refers to the caller's vector and would
    // otherwise outlive it.
    Log::SetListener({});
    return record;
}

// Reads `member: value` over Unusual(): the record must be the base with only the other member taken, and
// the one line logged is returned (empty, after a failure, when there was not exactly one).
std::string LineOfAMemberKeptAtTheBase(const char* member, const char* value) {
    APIInfo base = Unusual();
    std::vector<std::string> lines;
    auto record = ReadOver(base, member, value, lines);
    // Returns early because the comparison below dereferences the record, which is not allowed on
    // an empty optional.
    if (!record) {
        ADD_FAILURE() << "the record was refused whole";
        return "";
    }
    // The tested member is left as Unusual() set it, while ID_BANNER must have changed. A reader
    // that threw away the whole remote record on one bad member would fail here.
    base.ID_BANNER = "taken";
    EXPECT_EQ(*record, base);
    if (lines.size() != 1) {
        ADD_FAILURE() << lines.size() << " lines logged, not one";
        return "";
    }
    return lines[0];
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits;
// the value is raw JSON text.
struct RangeCase {
    const char* name;
    const char* member;
    const char* value;
};

class APIInfoRangeTest : public ::testing::TestWithParam<RangeCase> {};

// A remote record with a value the ad policy cannot use keeps the base record's value for that member, says
// so once, and takes the other members.
TEST_P(APIInfoRangeTest, OutOfRangeMemberKeepsTheBaseValueWithOneLogLine) {
    const RangeCase& c = GetParam();
    std::string line = LineOfAMemberKeptAtTheBase(c.member, c.value);
    EXPECT_NE(line.find(c.member), std::string::npos) << line;
    // The wording tells this refusal from that of a wrong type, whose message says what the member
    // must be.
    EXPECT_NE(line.find("out of range"), std::string::npos) << line;
}

// These values have the right JSON type and fit their C++ type, so it is the policy range that
// refuses them: -2147483648 is a valid 32-bit integer, and banner type 3 is one past the last, 2.
// A list stands or falls whole: in the entry with network 5, the good first entry is dropped too
// and the base list stays.
INSTANTIATE_TEST_SUITE_P(
    Members, APIInfoRangeTest,
    ::testing::Values(RangeCase{"InterstitialGapAtTheLowestInteger", "timeInterstitial", "-2147483648"},
                      RangeCase{"NegativeBannerClickCap", "maxClickBanner", "-1"},
                      RangeCase{"NegativeRefocusGap", "timeBetweenRefocusShow", "-5"},
                      RangeCase{"UnknownBannerType", "bannerType", "-7"},
                      RangeCase{"BannerTypePastTheLast", "bannerType", "3"},
                      RangeCase{"UnknownNetworksInTheWaterfall", "AdNetworkCalls", "[7,-1,99]"},
                      RangeCase{"RotationEntryWithUnknownNetwork", "AdNetworkCallNumsFull",
                                R"([{"type":0,"numShow":1},{"type":5,"numShow":1}])"},
                      RangeCase{"RotationEntryWithNegativeShows", "AdNetworkCallNumsVideo",
                                R"([{"type":1,"numShow":-3}])"},
                      RangeCase{"ChanceAboveOne", "ChanceShowAdsFull", "1.5"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// Same layout as RangeCase, plus the message text expected right after "APIInfo: member ".
struct WrongTypeCase {
    const char* name;
    const char* member;
    const char* value;
    const char* fault;  // where in the member and what is wrong
};

class APIInfoWrongTypeTest : public ::testing::TestWithParam<WrongTypeCase> {};

// A member the record cannot hold keeps the base record's value, and the one log line says where in it the
// fault is, so a broken remote record can be mended from the log.
TEST_P(APIInfoWrongTypeTest, MemberKeepsTheBaseValueWithOneLineNamingWhereAndWhat) {
    const WrongTypeCase& c = GetParam();
    std::string line = LineOfAMemberKeptAtTheBase(c.member, c.value);
    // Searches for a part of the line, so a case may stop early, as the float range case does at
    // "within", leaving the printed limits open.
    EXPECT_NE(line.find(std::string("APIInfo: member ") + c.fault), std::string::npos) << line;
}

// Faults inside a list are named by a path with indexes from 0. In the last case the first entry
// has no numShow and passes, so the fault is reported at [1].numShow. 4294967296 is an integer but
// needs more than 32 bits, so it is refused here with the permitted limits and not as out of
// range.
INSTANTIATE_TEST_SUITE_P(
    Members, APIInfoWrongTypeTest,
    ::testing::Values(
        WrongTypeCase{"FlagAsANumber", "IsUseAdmob", "1", "IsUseAdmob: must be true or false"},
        WrongTypeCase{"CountAsAFraction", "timeInterstitial", "2.5", "timeInterstitial: must be an integer"},
        WrongTypeCase{"CountPastThirtyTwoBits", "maxClickFull", "4294967296",
                      "maxClickFull: must be an integer within [-2147483648, 2147483647]"},
        WrongTypeCase{"IdAsANumber", "ID_APP", "7", "ID_APP: must be a text"},
        WrongTypeCase{"IdAsNull", "MoreGameId", "null", "MoreGameId: must be a text"},
        WrongTypeCase{"ChanceAsText", "ChanceShowAdsFull", R"("0.5")", "ChanceShowAdsFull: must be a number"},
        WrongTypeCase{"ChancePastTheFloatRange", "ChanceShowAdsRefocus", "1e300",
                      "ChanceShowAdsRefocus: must be a number within"},
        WrongTypeCase{"BannerTypeByName", "bannerType", R"("Adaptive")", "bannerType: must be an integer"},
        WrongTypeCase{"WaterfallAsAnObject", "AdNetworkCalls", R"({"0":1})",
                      "AdNetworkCalls: must be an array"},
        WrongTypeCase{"WaterfallEntryAsText", "AdNetworkCalls", R"([0,"x"])",
                      "AdNetworkCalls[1]: must be an integer"},
        WrongTypeCase{"RotationEntryAsANumber", "AdNetworkCallNumsFull", "[3]",
                      "AdNetworkCallNumsFull[0]: must be an object"},
        WrongTypeCase{"RotationShowsAsText", "AdNetworkCallNumsVideo",
                      R"([{"type":1},{"type":1,"numShow":"2"}])",
                      "AdNetworkCallNumsVideo[1].numShow: must be an integer"}),
    [](const ::testing::TestParamInfo<WrongTypeCase>& info) { return std::string(info.param.name); });

// Extra members are ignored inside entries just as at the top level, and the rest of the entry is
// still taken.
TEST(APIInfoText, UnknownMembersOfARotationEntryAreIgnored) {
    auto record = APIInfo::FromText(R"({"AdNetworkCallNumsFull":[{"type":1,"numShow":2,"weight":5}]})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->AdNetworkCallNumsFull, (std::vector<AdNetworkCall>{{AdNetworkType::VIREO, 2}}));
}

TEST(OutsideText, CleanTextRemovesOnlyCarriageReturns) {
    // No text at all reads as an empty one, so callers need no separate check for an absent value.
    EXPECT_EQ(OutsideText::CleanText(std::nullopt), "");
    // Carriage returns go wherever they stand, at the start, in the middle or at the end, while
    // the line feed stays.
    EXPECT_EQ(OutsideText::CleanText(std::string("\ra\r\nb\r")), "a\nb");
    EXPECT_EQ(OutsideText::CleanText(std::string("plain")), "plain");
}

}  // namespace
}  // namespace zx
