// Route level files: every fault is refused with a line naming the file, and every shipped level is winnable.
#include <functional>
#include <set>

#include "tests/game/route/RouteFixture.h"

namespace zx::test {
namespace {

using nlohmann::json;

// Feeds JSON documents to the route level loader and checks what it accepts, what it refuses and
// what it logs. TwoPoints gives a small valid map that the fault cases spoil one at a time, and
// Ring gives maps sized to reach or pass the loader's caps. The later tests turn to the packaged
// levels, where Winnable searches the parsed points for a route that beats a boss. The log
// listener is shared state: a test that sets one has to clear it again, above all when the
// listener writes to a local variable.
json TwoPoints() {
    return {{"points", {PointJson("User", 5, 0, 0, {1}), PointJson("MEnemy", 3, 0, 2, {0})}}};
}

// A ring of `count` points, each joined to the `reach` nearest on either side, with `hints` markers.
json Ring(int count, int reach, int hints = 0) {
    json points = json::array();
    for (int i = 0; i < count; ++i) {
        std::vector<int> connect;
        for (int step = 1; step <= reach; ++step) {
            // Both directions are listed, so a neighbour always lists this point back, as the
            // loader demands. Keep 2 * reach below count, or the two directions meet and a point
            // lists the same neighbour twice.
            connect.push_back((i + step) % count);
            // Adding count keeps the index from going negative, since % in C++ keeps the sign:
            // with 40 points, point 0 and step 1 give 39, not -1.
            connect.push_back((i - step + count) % count);
        }
        // Only point 0 is a User, because a map must hold exactly one. Rows of 40 keep even 1000
        // points within x 0 to 39 and y 0 to 24, far inside the position limits.
        points.push_back(PointJson(i == 0 ? "User" : "MEnemy", 1, float(i % 40), float(i / 40), connect));
    }
    json markers = json::array();
    for (int i = 0; i < hints; ++i) {
        markers.push_back({0, i % 10});
    }
    return {{"points", points}, {"hints", markers}};
}

TEST(RouteLevelFile, RefusesEachFaultWithALineNamingTheFile) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        // A fragment of the expected log line, matched anywhere in it, so a case can leave out the
        // wording around it.
        const char* says;
        std::function<json()> start = nullptr;  // the document spoiled; two points when none
    };
    // Each entry breaks one rule only, since the loop below expects a single line per document.
    // Cases that bring their own start are already over a cap, so their spoil does nothing.
    const Case cases[] = {
        {"unknown kind", [](json& d) { d["points"][1]["kind"] = "Dragon"; }, "unknown kind 'Dragon'"},
        {"kind not text", [](json& d) { d["points"][1]["kind"] = 2; }, "points[1].kind: must be a text"},
        {"connect out of range",
         [](json& d) {
             // The first entry is valid, so the message has to name index 1 and not just the list.
             // Two points make 1 the highest index allowed.
             d["points"][0]["connect"] = {1, 5};
         },
         "points[0].connect[1]: must be an integer within [0, 1]"},
        {"negative connect", [](json& d) { d["points"][0]["connect"] = {-1}; },
         "connect[0]: must be an integer within"},
        {"self connection", [](json& d) { d["points"][0]["connect"] = {0}; }, "connects to itself"},
        {"one-sided road", [](json& d) { d["points"][1]["connect"] = json::array(); },
         "does not list it back"},
        {"army as text", [](json& d) { d["points"][1]["army"] = "3"; }, "army: must be an integer"},
        {"army beyond 32 bits", [](json& d) { d["points"][1]["army"] = 3000000000LL; },
         "points[1].army: must be an integer within"},
        {"pos wrong shape", [](json& d) { d["points"][1]["pos"] = {1}; },
         "points[1].pos: must have 2 elements, has 1"},
        {"pos far out",
         [](json& d) {
             // Only the second coordinate is out of range, which shows that the message points at
             // the element and not at the whole position.
             d["points"][1]["pos"] = {0, 5000};
         },
         "points[1].pos[1]: must be a number within [-1000, 1000]"},
        {"kind missing", [](json& d) { d["points"][1].erase("kind"); }, "points[1]: needs \"kind\""},
        {"mode of another kind", [](json& d) { d["mode"] = "zone"; }, "mode: is not a route map"},
        {"mode as a number", [](json& d) { d["mode"] = 1; }, "mode: must be a text"},
        {"pos missing", [](json& d) { d["points"][1].erase("pos"); }, "needs \"pos\""},
        {"two heroes", [](json& d) { d["points"][1]["kind"] = "User"; }, "exactly one User"},
        {"no points", [](json& d) { d["points"] = json::array(); }, "points"},
        {"not a map", [](json& d) { d = json::array(); }, "must be a JSON object"},
        {"hint not a position", [](json& d) { d["hints"] = {"here"}; }, "hints[0]: must be an array"},
        {"tutorial step without pos",
         [](json& d) {
             d["tutorial"] = {{{"text", "hi"}}};
         },
         "tutorial[0]: needs \"pos\""},
        {"more roads at a point than the cap", [](json&) {},
         "points[0].connect: must have within [0, 16] elements, has 18", [] { return Ring(40, 9); }},
        {"more roads in all than the cap", [](json&) {}, "has 6000 roads, more than 4000",
         [] { return Ring(1000, 3); }},
        {"more hints than the cap", [](json&) {}, "hints: must have within [0, 256] elements, has 257",
         [] { return Ring(3, 1, 257); }},
        {"more tutorial steps than the cap",
         [](json& d) {
             d["tutorial"] = json::array();
             // One step more than the cap of 64, each with a valid pos, so that the count is the
             // only fault.
             for (int i = 0; i < 65; ++i) {
                 d["tutorial"].push_back({{"pos", {0, 1}}});
             }
         },
         "tutorial: must have within [0, 64] elements, has 65"},
        {"unknown field on a point", [](json& d) { d["points"][1]["armies"] = 3; },
         "points[1]: has an unknown field \"armies\""},
        {"unknown field at the top", [](json& d) { d["hint"] = json::array(); },
         "has an unknown field \"hint\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json document = c.start ? c.start() : TwoPoints();
        c.spoil(document);
        std::vector<std::string> lines;
        // The listener holds a reference to lines, which dies at the end of this pass, so it is
        // cleared right after the call and before the ASSERT that may leave the test early.
        Log::SetListener([&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_FALSE(RouteLevelFile::Parse(document, "data/Map/Level9.json"));
        Log::SetListener({});
        // Exactly one line: a second would mean that one fault was reported twice. The ASSERT also
        // guards the lines[0] reads below.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("data/Map/Level9.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
    // The unspoiled map parses, so the refusals above come from the spoiling and not from the base
    // document.
    EXPECT_TRUE(RouteLevelFile::Parse(TwoPoints(), "ok"));
}

// The densest level the caps let through is made whole: a road for every listed connection, every marker.
TEST_F(RouteFixture, ALevelAtEveryCapLoadsWhole) {
    // Reach 2 gives each point 4 connections, so 1000 points list 4000 roads, exactly the cap, and
    // 256 hints are exactly theirs.
    std::optional<RouteLevelData> data = RouteLevelFile::Parse(Ring(1000, 2, 256), "dense");
    ASSERT_TRUE(data);
    PrefabRef prefab = RouteLevelFile::MakePrefab("Dense", std::move(*data));
    GameObject* level = Instantiate(prefab);
    ASSERT_TRUE(level);
    GameObject* points = level->Find("Points");
    ASSERT_TRUE(points);
    // Points and roads are children of the same object, one road for each listed connection and
    // not one for each pair.
    EXPECT_EQ(points->ChildCount(), 1000 + 4000);
    EXPECT_EQ(level->Find("Hints")->ChildCount(), 256);
    // Roads sit between the first two points and the rest, the newest first.
    EXPECT_EQ(points->Child(0)->name, "Point0");
    EXPECT_EQ(points->Child(1)->name, "Point1");
    EXPECT_EQ(points->Child(2)->name, "Road");
    // The 4000 roads fill children 2 to 4001, which pushes Point2 to 4002.
    EXPECT_EQ(points->Child(4001)->name, "Road");
    EXPECT_EQ(points->Child(4002)->name, "Point2");
}

TEST(RouteLevelFile, ZoneKindsReadAsTheirOwnKinds) {
    json document = TwoPoints();
    // The hero has to list points 2 and 3, added below, because they list him and a one-sided road
    // is refused.
    document["points"][0]["connect"] = {1, 2, 3};
    document["points"].push_back(PointJson("Bomb", 0, 1, 0, {0}));
    document["points"].push_back(PointJson("ItemX3", 0, -1, 0, {0}));
    auto level = RouteLevelFile::Parse(document, "data/Map/Level9.json");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->points.size(), 4u);
    EXPECT_EQ(level->points[2].kind, TypePoint::Bomb);
    EXPECT_EQ(level->points[3].kind, TypePoint::ItemX3);
}

TEST(RouteLevelFile, TheFirstLevelNeedsItsTwoTutorialSteps) {
    // Swallows the log lines of the refusal expected below.
    Log::SetListener([](std::string_view) {});
    EXPECT_FALSE(RouteLevelFile::Load("Map/Level1", TwoPoints()));
    // Level11 begins with the same text as Level1, so this fails if the tutorial rule is matched
    // by prefix.
    EXPECT_TRUE(RouteLevelFile::Load("Map/Level11", TwoPoints()));
    json taught = TwoPoints();
    // The first step has no text and is still accepted: only pos is required.
    taught["tutorial"] = {{{"pos", {0, 2}}}, {{"pos", {0, 4}}, {"text", "boss"}}};
    EXPECT_TRUE(RouteLevelFile::Load("Map/Level1", taught));
    Log::SetListener({});
}

// The best army each reachable state can reach, by the game's own rules; true when some route beats a boss.
bool Winnable(const RouteLevelData& level, int at, int army, std::set<int> trail) {
    // The trail is passed by value, so each branch extends its own copy and nothing has to be
    // undone when a branch fails.
    trail.insert(at);
    for (int next : level.points[size_t(at)].connect) {
        const RoutePointData& p = level.points[size_t(next)];
        // Skipping points already on the trail also ends the search, since no route can be longer
        // than the number of points.
        if (trail.count(next) || p.kind == TypePoint::None) {
            continue;
        }
        switch (p.kind) {
            case TypePoint::Boss:
            case TypePoint::Boss2:
            case TypePoint::Boss3:
                // A tie does not win: 9 against a boss of 9 fails, 10 passes. A beaten boss ends
                // the search at once.
                if (army > p.army) {
                    return true;
                }
                break;
            case TypePoint::MEnemy:
                // The hero must be strictly stronger, and then takes over the enemy's number: 5
                // against 3 goes on with 8.
                if (army > p.army && Winnable(level, next, army + p.army, trail)) {
                    return true;
                }
                break;
            case TypePoint::Prisoner:
            case TypePoint::Prisoner2:
            case TypePoint::Prisoner3:
                if (Winnable(level, next, army + p.army, trail)) {
                    return true;
                }
                break;
            case TypePoint::ItemX2:
                // Doubling ignores the number the map gives to the item.
                if (Winnable(level, next, army * 2, trail)) {
                    return true;
                }
                break;
            case TypePoint::Trap:
                // A trap's army is added with its sign, so 5 at a trap of -3 goes on with 2, while
                // 3 would drop to 0 and the route is closed.
                if (army + p.army > 0 && Winnable(level, next, army + p.army, trail)) {
                    return true;
                }
                break;
            default:
                // Any other kind, REnemy for one, is a dead end here, so a level that can only be
                // won through such a point counts as unwinnable.
                break;
        }
    }
    return false;
}

TEST(RouteLevelFile, EveryShippedRouteLevelLoadsAndCanBeWon) {
    std::vector<int> numbers;
    for (int n = 1; n <= 20; ++n) {
        numbers.push_back(n);
    }
    for (int n = 41; n <= 47; ++n) {
        numbers.push_back(n);
    }
    int routes = 0;
    for (int n : numbers) {
        SCOPED_TRACE(n);
        std::string path = "Map/Level" + std::to_string(n);
        auto document = Resources::LoadJson(path);
        ASSERT_TRUE(document);
        // A document without a mode counts as a route map; other modes are skipped and not
        // counted.
        if (document->value("mode", "route") != "route") {
            continue;
        }
        ++routes;
        // Only the first level is held to two tutorial steps.
        auto level = RouteLevelFile::Parse(*document, path, n == 1 ? 2 : 0);
        ASSERT_TRUE(level);
        // Parse has accepted the level, so exactly one User exists and start is a valid index
        // after the loop.
        int start = -1;
        for (size_t i = 0; i < level->points.size(); ++i) {
            if (level->points[i].kind == TypePoint::User) {
                start = int(i);
            }
        }
        EXPECT_TRUE(Winnable(*level, start, level->points[size_t(start)].army, {}));
    }
    // Without this count, a level whose mode changed by mistake would be skipped silently and the
    // test would still pass.
    EXPECT_EQ(routes, 20) << "the first chapter is route levels";
}

}  // namespace
}  // namespace zx::test
