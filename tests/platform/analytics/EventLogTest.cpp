// The player's event log across launches: appended while it is small, started over with one older file
// kept once it has grown past its limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/analytics/Analytics.h"
#include "tests/common/RunZorvex.h"

namespace zx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Checks the choice made when a launch opens the log: a file within the limit is added to, a
// larger one becomes the older file and a new log begins. Each case lays out the files an earlier
// launch might have left in a fresh temporary folder, opens the log, writes one event and reads
// both files back. The limit is a few bytes so that short strings fall on either side of it.
constexpr std::uintmax_t kLimit = 64;

struct LogCase {
    const char* name;
    std::string before;       // the log as the last launch left it; empty for none
    std::string olderBefore;  // its older file; empty for none
    bool startsOver;
};

class EventLogTest : public ::testing::TestWithParam<LogCase> {
  protected:
    // Recorders are static state of Analytics, so one left behind would still be registered when
    // the next case logs its event.
    void TearDown() override { Analytics::ClearRecorders(); }
};

TEST_P(EventLogTest, ANewLaunchAppendsOrStartsOverKeepingOneOlderFile) {
    const LogCase& c = GetParam();
    TempDir dir;
    std::string log = dir.File("events.jsonl");
    std::string older = dir.File("events.1.jsonl");
    if (!c.before.empty()) {
        WriteFile(log, c.before);
    }
    if (!c.olderBefore.empty()) {
        WriteFile(older, c.olderBefore);
    }

    ASSERT_TRUE(Analytics::AppendToRotatedFile(log, kLimit));
    // The files are read straight after this, so the event has to be on disk by the time the call
    // returns.
    Analytics::LogEvent("level_start");

    std::string now = ReadFile(log);
    EXPECT_NE(now.find("\"level_start\""), std::string::npos) << now;
    if (c.startsOver) {
        EXPECT_EQ(now.find("earlier"), std::string::npos) << "the full log started over: " << now;
        // Compared whole, so an older file that was there before must have been replaced and not
        // added to.
        EXPECT_EQ(ReadFile(older), c.before) << "the full log is the older file now";
    } else {
        EXPECT_EQ(now.substr(0, c.before.size()), c.before) << "what was there is kept";
        // A small log must not create an older file, nor remove one that is there.
        EXPECT_EQ(std::filesystem::exists(older), !c.olderBefore.empty());
        if (!c.olderBefore.empty()) {
            EXPECT_EQ(ReadFile(older), c.olderBefore);
        }
    }
}

const std::string kSmall = "{\"name\":\"earlier\"}\n";
// 65 blanks and the 19 bytes of the entry make 84, over the limit of 64, while kSmall alone stays
// at 19. The blanks just add size; the word "earlier" is what the test looks for.
const std::string kFull = std::string(kLimit + 1, ' ') + "{\"name\":\"earlier\"}\n";

INSTANTIATE_TEST_SUITE_P(Launches, EventLogTest,
                         ::testing::Values(LogCase{"WithNoLogYet", "", "", false},
                                           LogCase{"WithASmallLog", kSmall, "", false},
                                           LogCase{"WithASmallLogAndAnOlderFile", kSmall, "older\n", false},
                                           LogCase{"WithAFullLog", kFull, "", true},
                                           LogCase{"WithAFullLogAndAnOlderFile", kFull, "older\n", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx
