/*
 * Checks trigger callbacks between boxes, point queries, taps on colliders, turned boxes and the
 * camera's mapping between screen and world. Box makes an object with a collider and a TriggerLog,
 * which records callbacks as strings and counts taps. Callbacks and taps arrive while Frames runs,
 * so those tests move a box or queue input, run frames and then read the log. Point queries,
 * Contains and Overlaps are asked directly and answer for the positions of that moment, with no
 * frame in between.
 */
#include <string>
#include <vector>

#include "engine/canvas/Camera.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

class TriggerLog : public Behaviour {
  public:
    std::vector<std::string> events;
    int taps = 0;
    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("enter " + other.gameObject->name); }
    // A run of stays is folded into one entry, so the expected lists do not depend on how many
    // frames an overlap lasts: enter, stay, stay, exit is kept as enter, stay, exit.
    void OnTriggerStay2D(Collider2D&) override {
        if (events.empty() || events.back() != "stay") {
            events.push_back("stay");
        }
    }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("exit " + other.gameObject->name); }
    void OnTriggerEnter(Collider2D& other) override { events.push_back("enter3d " + other.gameObject->name); }
    void OnTap() override { ++taps; }
};

class PhysicsTest : public EngineTest {
  protected:
    GameObject* Box(const std::string& name, Vector3 at, bool trigger,
                    PhysicsWorld world = PhysicsWorld::TwoD) {
        GameObject* object = NewObject(name);
        object->transform.localPosition = at;
        auto* collider = object->AddComponent<Collider2D>();
        collider->isTrigger = trigger;
        collider->world = world;
        object->AddComponent<TriggerLog>();
        return object;
    }
    void TapWorld(Vector3 world) {
        Vector2 screen = engine.MainCamera().WorldToScreenPoint(world);
        engine.GetInput().Queue({PointerAction::Kind::Down, screen});
        engine.GetInput().Queue({PointerAction::Kind::Up, screen});
        Frames(1);
    }
};

TEST_F(PhysicsTest, TriggersEnterStayAndExit) {
    GameObject* a = Box("a", {0, 0, 0}, true);
    GameObject* b = Box("b", {5, 0, 0}, false);
    Frames(1);
    b->transform.localPosition = {0.5f, 0, 0};
    // The first frame is enough for the enter and the later ones give stays. Only a is a trigger,
    // yet both sides are told.
    Frames(3);
    b->transform.localPosition = {5, 0, 0};
    Frames(1);
    EXPECT_EQ(a->GetComponent<TriggerLog>()->events, (std::vector<std::string>{"enter b", "stay", "exit b"}));
    EXPECT_EQ(b->GetComponent<TriggerLog>()->events, (std::vector<std::string>{"enter a", "stay", "exit a"}));
}

TEST_F(PhysicsTest, TheTwoWorldsNeverMeet) {
    GameObject* flat = Box("flat", {0, 0, 0}, true);
    GameObject* deep = Box("deep", {0, 0, 0}, true, PhysicsWorld::ThreeD);
    GameObject* deep2 = Box("deep2", {0.2f, 0, 0}, true, PhysicsWorld::ThreeD);
    Frames(2);
    EXPECT_TRUE(flat->GetComponent<TriggerLog>()->events.empty());
    // The second frame of overlap adds no entry, since TriggerLog writes stays only from the 2D
    // hook.
    EXPECT_EQ(deep->GetComponent<TriggerLog>()->events, (std::vector<std::string>{"enter3d deep2"}));
    EXPECT_EQ(deep2->GetComponent<TriggerLog>()->events.size(), 1u);
}

TEST_F(PhysicsTest, PointQueriesSkipDisabledCollidersAndOtherLayers) {
    GameObject* a = Box("a", {0, 0, 0}, false);
    a->layer = 3;
    EXPECT_EQ(engine.GetPhysics().OverlapPoint({0.4f, 0.4f}), a->GetComponent<Collider2D>());
    // The second argument is a mask of layers: 1 << 2 lets only layer 2 through, and a is on layer
    // 3, which needs 1 << 3.
    EXPECT_EQ(engine.GetPhysics().OverlapPoint({0.4f, 0.4f}, 1 << 2), nullptr);
    EXPECT_EQ(engine.GetPhysics().OverlapPoint({0.6f, 0}), nullptr);
    a->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(engine.GetPhysics().OverlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsTest, ACollidersListingFollowsItsLifeAndItsSwitchesOnlyOnce) {
    GameObject* a = Box("a", {0, 0, 0}, false);
    GameObject* b = Box("b", {0, 0, 0}, true);
    auto* collider = a->GetComponent<Collider2D>();
    // Switched off and on, and its object hidden and shown: listed once, so a point query finds it once.
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    a->SetActive(false);
    a->SetActive(true);
    // One entry for a and one for b; a collider listed again by either switch would make it 3 or
    // more.
    EXPECT_EQ(engine.GetPhysics().OverlapPointAll({0, 0}).size(), 2u);
    Destroy(collider);
    Frames(1);
    EXPECT_EQ(engine.GetPhysics().OverlapPointAll({0, 0}),
              std::vector<Collider2D*>{b->GetComponent<Collider2D>()});
    Destroy(b);
    Frames(2);
    EXPECT_TRUE(engine.GetPhysics().OverlapPointAll({0, 0}).empty());
    EXPECT_EQ(engine.GetPhysics().TouchTarget({0, 0}), nullptr);
}

TEST_F(PhysicsTest, TapReachesTheFrontEnabledColliderOnly) {
    GameObject* back = Box("back", {0, 0, 1}, false);
    // The smaller z is nearer to the camera, so this box takes the tap where the two overlap.
    GameObject* front = Box("front", {0, 0, -1}, false);
    TapWorld({0.1f, 0.1f, 0});
    EXPECT_EQ(front->GetComponent<TriggerLog>()->taps, 1);
    EXPECT_EQ(back->GetComponent<TriggerLog>()->taps, 0);
    front->GetComponent<Collider2D>()->SetEnabled(false);
    TapWorld({0.1f, 0.1f, 0});
    // Taps add up over the test, so back reaches 1 here and has to stay at 1 once it is disabled
    // too.
    EXPECT_EQ(back->GetComponent<TriggerLog>()->taps, 1);
    back->GetComponent<Collider2D>()->SetEnabled(false);
    TapWorld({0.1f, 0.1f, 0});
    EXPECT_EQ(back->GetComponent<TriggerLog>()->taps, 1);
}

TEST_F(PhysicsTest, AnOrientedBoxTurnsWithItsObjectAndAPlainOneStaysAxisAligned) {
    // A 4 x 0.4 box turned by 45 degrees: a thin diagonal from (-1.41, -1.41) to (1.41, 1.41).
    GameObject* road = Box("road", {0, 0, 0}, true);
    road->transform.localRotationZ = 45;
    auto* box = road->GetComponent<Collider2D>();
    box->size = {4, 0.4f};
    box->oriented = true;
    EXPECT_TRUE(box->Contains({1.2f, 1.2f}));
    EXPECT_FALSE(box->Contains({1.2f, -1.2f}));
    // Measured on the box's own axes this point is 0.35 along and 0.35 across, beyond the half
    // height of 0.2. It does lie within the upright bounds of the turned box, about 1.56 each way,
    // so testing those bounds alone would accept it.
    EXPECT_FALSE(box->Contains({0.5f, 0}));
    GameObject* unit = Box("unit", {1.3f, 1.3f, 0}, true);
    unit->GetComponent<Collider2D>()->size = {0.2f, 0.2f};
    EXPECT_TRUE(box->Overlaps(*unit->GetComponent<Collider2D>()));
    unit->transform.localPosition = {1.3f, -1.3f, 0};
    EXPECT_FALSE(box->Overlaps(*unit->GetComponent<Collider2D>()));
    EXPECT_FALSE(unit->GetComponent<Collider2D>()->Overlaps(*box)) << "the test is the same from either side";
    // The rotation of 45 stays set; clearing this flag alone brings back a box reaching 2 along x
    // and 0.2 along y from its centre.
    box->oriented = false;
    EXPECT_TRUE(box->Contains({1.9f, 0.1f})) << "unturned, the box lies along x";
    EXPECT_FALSE(box->Contains({1.2f, 1.2f}));
}

TEST_F(PhysicsTest, ATurnedTriggerMeetsWhatOnlyItsTurnReaches) {
    // Upright, the 4 x 0.4 road would end 0.2 below the unit; turned upright by 90 degrees it reaches it.
    GameObject* road = Box("road", {0, 0, 0}, true);
    road->transform.localRotationZ = 90;
    auto* box = road->GetComponent<Collider2D>();
    box->size = {4, 0.4f};
    box->oriented = true;
    // The unit covers y 1.8 to 2.0 and the turned road reaches y 2, while an unturned one would
    // stop at 0.2.
    GameObject* unit = Box("unit", {0, 1.9f, 0}, false);
    unit->GetComponent<Collider2D>()->size = {0.2f, 0.2f};
    Frames(2);
    EXPECT_EQ(road->GetComponent<TriggerLog>()->events, (std::vector<std::string>{"enter unit", "stay"}));
    // Now the unit covers x 1.8 to 2.0, clear of the turned road, which reaches only 0.2 to either
    // side, though an unturned road would still touch it.
    unit->transform.localPosition = {1.9f, 0, 0};
    Frames(1);
    EXPECT_EQ(road->GetComponent<TriggerLog>()->events.back(), "exit unit");
}

TEST_F(PhysicsTest, CameraMapsScreenAndWorldBothWays) {
    Camera& camera = engine.MainCamera();
    camera.position = {2, -1, -10};
    camera.orthographicSize = 2;
    Vector2 centre{Screen::width / 2.0f, Screen::height / 2.0f};
    Vector3 world = camera.ScreenToWorldPoint(centre);
    EXPECT_NEAR(world.x, 2, 1e-4);
    EXPECT_NEAR(world.y, -1, 1e-4);
    // Screen y 0 is the top edge, and orthographicSize is half the visible height, so the top lies
    // at -1 + 2 = 1.
    Vector3 top = camera.ScreenToWorldPoint({centre.x, 0});
    EXPECT_NEAR(top.y, 1, 1e-4);
    Vector2 back = camera.WorldToScreenPoint({3, 0.5f, 0});
    Vector3 again = camera.ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, 3, 1e-3);
    EXPECT_NEAR(again.y, 0.5, 1e-3);
}

// With no trigger in play no pair is looked for; a box made a trigger while enabled is met on the next
// frame, and the pair leaves when it stops being one.
TEST_F(PhysicsTest, ABoxTurnedIntoATriggerAndBackEntersAndExits) {
    GameObject* a = Box("A", {0, 0, 0}, false);
    GameObject* b = Box("B", {0.5f, 0, 0}, false);
    Frames(3);
    EXPECT_TRUE(a->GetComponent<TriggerLog>()->events.empty());
    a->GetComponent<Collider2D>()->isTrigger = true;
    Frames(2);
    // The boxes still overlap here, so the exit comes from the cleared flag alone.
    a->GetComponent<Collider2D>()->isTrigger = false;
    Frames(2);
    EXPECT_EQ(a->GetComponent<TriggerLog>()->events, (std::vector<std::string>{"enter B", "stay", "exit B"}));
    EXPECT_EQ(b->GetComponent<TriggerLog>()->events, (std::vector<std::string>{"enter A", "stay", "exit A"}));
}

}  // namespace
}  // namespace zx::test
