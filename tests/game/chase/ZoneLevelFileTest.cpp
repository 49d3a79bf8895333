// Zone level files: what the reader refuses, each with one log line naming the file, and what it accepts.
#include <gtest/gtest.h>

#include <functional>

#include "core/Log.h"
#include "game/chase/ZoneLevelFile.h"
#include "tests/game/chase/ZoneFixture.h"

namespace zx::test {
namespace {

// Starts from the fixture's good map, spoils one part of it for each table row, and expects
// ZoneLevelFile::Parse to return nothing and write a single log line. That line must hold the name
// passed to Parse, the fault and the refusal. Two plain tests then take the other side: one
// compares parsed fields with the numbers in ZoneMap, the other parses the zone maps found among
// the numbered level files. Since a row changes only what its fault needs, the good map has to
// stay valid, or rows would fail for the wrong reason.
struct RefusalCase {
    const char* name;
    std::function<void(nlohmann::json&)> spoil;
    const char* fault;  // a part of the log line
};

std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& info) {
    return info.param.name;
}

class ZoneFileRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ZoneFileRefuses, WithALineNamingTheFile) {
    const RefusalCase& c = GetParam();
    nlohmann::json map = ZoneMap();
    c.spoil(map);
    // The listener writes into this local list, so it is cleared straight after Parse and before
    // the first ASSERT. An ASSERT that fails leaves the function at once, and a listener still set
    // would then point at a list that is gone.
    std::vector<std::string> lines;
    Log::SetListener([&](std::string_view line) { lines.emplace_back(line); });
    std::optional<ZoneLevelData> data = ZoneLevelFile::Parse(map, "data/Map/Level44.json");
    Log::SetListener({});
    EXPECT_FALSE(data.has_value());
    // Exactly one line, so a reader that reports the same fault twice fails as well. It has to be
    // an ASSERT, because the checks below index lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("data/Map/Level44.json: "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the level is not loaded"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoneFileRefuses,
    ::testing::Values(
        RefusalCase{"NoHeroZone", [](nlohmann::json& m) { m["zones"][0]["kind"] = "MEnemy"; },
                    "needs a User zone"},
        RefusalCase{"APillarWithoutASnapPoint", [](nlohmann::json& m) { m["pillars"][1].erase("snap"); },
                    "pillars[1]: has no snap point"},
        RefusalCase{"AChaserOutsideTheGrid",
                    [](nlohmann::json& m) {
                        // The grid runs from x = -2.8 over 16 cells of 0.35, which ends at 2.8, so
                        // 3.0 lies just past its right side.
                        m["chasers"][0]["pos"] = {3.0, 0};
                    },
                    "chasers[0]: stands outside the grid"},
        RefusalCase{"APillarOffTheGrid",
                    [](nlohmann::json& m) {
                        // The grid begins at y = -3.3. With this pillar's snap offset of 0.1 the
                        // snap point is at -3.9, still below it.
                        m["pillars"][2]["pos"] = {-2.4, -4.0};
                    },
                    "pillars[2]: snap point stands outside the grid"},
        RefusalCase{"APillarOffTheScreen",
                    [](nlohmann::json& m) {
                        // Twenty columns move the grid's right side to -2.8 + 20 * 0.35 = 4.2. The
                        // pillar at 3.5 is then inside the grid, which leaves the screen as the
                        // reason to refuse it.
                        m["grid"]["cols"] = 20;
                        m["pillars"][1]["pos"] = {3.5, 0.5};
                    },
                    "pillars[1]: snap point lies off the screen"},
        RefusalCase{"AHeroOffTheGrid",
                    [](nlohmann::json& m) {
                        m["zones"][0]["pos"] = {0, -4.0};
                    },
                    "zones[0]: the hero stands outside the grid"},
        RefusalCase{"AGridPastTheLimit", [](nlohmann::json& m) { m["grid"]["cols"] = 65; }, "grid.cols"},
        RefusalCase{"ATinyCell", [](nlohmann::json& m) { m["grid"]["cell"] = 0.01; }, "grid.cell"},
        RefusalCase{"TooManyChasers",
                    [](nlohmann::json& m) {
                        // The map already has one chaser, so these make 17.
                        for (int i = 0; i < 16; ++i) {
                            m["chasers"].push_back(ZoneJson("MEnemy", 1, 0, 2));
                        }
                    },
                    "chasers"},
        RefusalCase{"AnAgentTooFast", [](nlohmann::json& m) { m["agent"]["speed"] = 1000; }, "agent.speed"},
        RefusalCase{"AnUnknownKind", [](nlohmann::json& m) { m["zones"][0]["kind"] = "Dragon"; }, "Dragon"},
        RefusalCase{"AnUnknownField", [](nlohmann::json& m) { m["ropes"] = 2; }, "ropes"},
        RefusalCase{"AHintOnNoPillar",
                    [](nlohmann::json& m) {
                        // The map's pillars are 0 to 2. The first entry is valid, so the fault
                        // must name the second.
                        m["hint"] = {0, 7};
                    },
                    "hint[1]"},
        RefusalCase{"AnUpsideDownWall",
                    [](nlohmann::json& m) {
                        // Walls are written as low corner, then high corner; here the first corner
                        // is above and to the right of the second.
                        m["walls"][0] = {{1, 1}, {0, 0}};
                    },
                    "walls[0]"},
        RefusalCase{"ACoordinateFarOut",
                    [](nlohmann::json& m) {
                        m["rope"]["head1"] = {1e9, 0};
                    },
                    "rope.head1"}),
    RefusalName);

TEST(ZoneFile, ReadsTheMapItWasGiven) {
    std::optional<ZoneLevelData> data = ZoneLevelFile::Parse(ZoneMap(), "test");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->cols, 16);
    EXPECT_EQ(data->rows, 21);
    EXPECT_FLOAT_EQ(data->speed, 2.0f);
    EXPECT_EQ(data->zones.size(), 1u);
    EXPECT_EQ(data->chasers[0].army, 4);
    // The snap is kept as the offset written in the file, not yet added to the pillar's position.
    EXPECT_EQ(data->pillars[2].snap, Vector2(0, 0.1f));
    EXPECT_EQ(data->walls.size(), 2u);
    EXPECT_EQ(data->hint, (std::vector<int>{0, 1}));
    EXPECT_EQ(data->heroZones, 1);
}

TEST(ZoneFile, EveryShippedZoneLevelLoads) {
    int zones = 0;
    for (int n = 1; n <= 60; ++n) {
        std::ifstream in(std::string(ZORVEX_SOURCE_DIR) + "/data/Map/Level" + std::to_string(n) + ".json");
        // Level numbers may have gaps; a number without a file is passed over.
        if (!in) {
            continue;
        }
        nlohmann::json document = nlohmann::json::parse(in);
        // A document that gives no mode counts as a route level and is left out.
        if (document.value("mode", "route") != "zone") {
            continue;
        }
        ++zones;
        EXPECT_TRUE(ZoneLevelFile::Parse(document, "Level" + std::to_string(n)).has_value()) << n;
    }
    // Without a lower bound the test would also pass when the loop opened no file at all, for
    // example under a wrong data folder.
    EXPECT_GE(zones, 7);
}

}  // namespace
}  // namespace zx::test
