// The frame passes visit only the behaviours with work to do; these cases change that work mid-frame (a
// behaviour made, started, disabled, moved or given a sequence while a pass runs) and check that each pass
// still sees what a walk over every behaviour in creation order would.
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

std::vector<std::string> journal;

// Records its Start and each Update, and runs whatever a case gives it there.
class Actor : public Behaviour {
  public:
    std::string tag;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    int updates = 0;

    void Start() override {
        journal.push_back(tag + ".Start");
        if (onStart) {
            onStart();
        }
    }
    void Update() override {
        ++updates;
        journal.push_back(tag + ".Update");
        if (onUpdate) {
            onUpdate();
        }
    }
};

// No Update of its own: the update pass drops it, but it keeps its Start and its timed calls.
class Quiet : public Behaviour {
  public:
    int starts = 0;
    int fired = 0;
    void Start() override { ++starts; }
};

class FramePassTest : public EngineTest {
  protected:
    void SetUp() override { journal.clear(); }

    Actor* MakeActor(const std::string& tag, GameObject* parent = nullptr) {
        auto* actor = NewObject(tag, parent)->AddComponent<Actor>();
        actor->tag = tag;
        return actor;
    }
    // The journal of the next frame alone.
    std::vector<std::string> Frame() {
        journal.clear();
        Frames(1);
        return journal;
    }
};

using Journal = std::vector<std::string>;

TEST_F(FramePassTest, AnOlderBehaviourStartedLateUpdatesInCreationOrder) {
    Actor* a = MakeActor("a");
    a->gameObject->SetActive(false);
    MakeActor("b");
    EXPECT_EQ(Frame(), (Journal{"b.Start", "b.Update"}));
    a->gameObject->SetActive(true);
    EXPECT_EQ(Frame(), (Journal{"a.Start", "a.Update", "b.Update"}));
    EXPECT_EQ(Frame(), (Journal{"a.Update", "b.Update"}));
}

TEST_F(FramePassTest, ABehaviourMadeInStartWaitsForTheNextFrame) {
    Actor* a = MakeActor("a");
    a->onStart = [this] { MakeActor("made"); };
    EXPECT_EQ(Frame(), (Journal{"a.Start", "a.Update"}));
    EXPECT_EQ(Frame(), (Journal{"made.Start", "a.Update", "made.Update"}));
}

TEST_F(FramePassTest, ActivatedInAnEarlierStartStartsThisFrameButFromUpdateTheNext) {
    Actor* a = MakeActor("a");
    Actor* b = MakeActor("b");
    Actor* c = MakeActor("c");
    b->gameObject->SetActive(false);
    c->gameObject->SetActive(false);
    a->onStart = [b] { b->gameObject->SetActive(true); };
    a->onUpdate = [c] { c->gameObject->SetActive(true); };
    EXPECT_EQ(Frame(), (Journal{"a.Start", "b.Start", "a.Update", "b.Update"}));
    a->onUpdate = nullptr;
    EXPECT_EQ(Frame(), (Journal{"c.Start", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(FramePassTest, DisabledByAnEarlierUpdateMissesThisFramesUpdateAndComesBackWhenEnabled) {
    Actor* a = MakeActor("a");
    Actor* b = MakeActor("b");
    Frames(1);
    a->onUpdate = [b] { b->SetEnabled(false); };
    EXPECT_EQ(Frame(), (Journal{"a.Update"}));
    a->onUpdate = [b] { b->SetEnabled(true); };
    EXPECT_EQ(Frame(), (Journal{"a.Update", "b.Update"}));
}

TEST_F(FramePassTest, DestroyedByAnEarlierUpdateStillUpdatesThisFrameThenNever) {
    Actor* a = MakeActor("a");
    Actor* b = MakeActor("b");
    Frames(1);
    a->onUpdate = [b] { Destroy(b->gameObject); };
    EXPECT_EQ(Frame(), (Journal{"a.Update", "b.Update"})) << "destroys wait for the end of the frame";
    a->onUpdate = nullptr;
    EXPECT_EQ(Frame(), (Journal{"a.Update"}));
}

// Destroys applied at once from inside a pass (as a scene load does): of a behaviour the update pass has
// still to reach, and of one started earlier in the same start pass; neither is visited again.
TEST_F(FramePassTest, DestroyedAtOnceInsideThePassIsNotVisitedAgain) {
    Actor* a = MakeActor("a");
    Actor* b = MakeActor("b");
    MakeActor("c");
    Frames(1);
    bool done = false;
    a->onUpdate = [&] {
        if (!done) {
            done = true;
            Destroy(b->gameObject);
            engine.FlushDestroys();
        }
    };
    EXPECT_EQ(Frame(), (Journal{"a.Update", "c.Update"}));
    EXPECT_EQ(Frame(), (Journal{"a.Update", "c.Update"}));

    Actor* e = MakeActor("e");
    Actor* d = MakeActor("d");
    d->onStart = [&] {
        Destroy(e->gameObject);
        engine.FlushDestroys();
    };
    EXPECT_EQ(Frame(), (Journal{"e.Start", "d.Start", "a.Update", "c.Update", "d.Update"}));
    EXPECT_EQ(Frame(), (Journal{"a.Update", "c.Update", "d.Update"}));
}

TEST_F(FramePassTest, ARemovedComponentLeavesTheOthersOnItsObjectUpdating) {
    GameObject* object = NewObject("o");
    auto* first = object->AddComponent<Actor>();
    first->tag = "first";
    auto* second = object->AddComponent<Actor>();
    second->tag = "second";
    Frames(1);
    Destroy(first);
    Frames(1);
    EXPECT_EQ(Frame(), (Journal{"second.Update"}));
}

TEST_F(FramePassTest, WithoutAnUpdateOfItsOwnABehaviourStillStartsAndRunsItsTimedCalls) {
    auto* quiet = NewObject("q")->AddComponent<Quiet>();
    quiet->InvokeRepeating(
        "tick", [quiet] { ++quiet->fired; }, 0, 1.0 / 60.0);
    Frames(10);
    EXPECT_EQ(quiet->starts, 1);
    EXPECT_EQ(quiet->fired, 10);
    quiet->gameObject->SetActive(false);
    Frames(5);
    EXPECT_EQ(quiet->fired, 10) << "an inactive object's timed calls wait";
    quiet->gameObject->SetActive(true);
    Frames(1);
    EXPECT_GT(quiet->fired, 10);
}

// Timed calls given during the routine pass: to a behaviour the pass has passed (older) they fire next
// frame, to one it has yet to reach (newer) they fire this frame, and the giver itself runs once a frame.
TEST_F(FramePassTest, TimedCallsGivenMidPassFireWhenThePassReachesTheirOwner) {
    auto* older = NewObject("older")->AddComponent<Quiet>();
    auto* giver = NewObject("giver")->AddComponent<Quiet>();
    auto* newer = NewObject("newer")->AddComponent<Quiet>();
    int gives = 0;
    giver->InvokeRepeating(
        "give",
        [&] {
            ++gives;
            older->Invoke(
                "o", [older] { ++older->fired; }, 0);
            newer->Invoke(
                "n", [newer] { ++newer->fired; }, 0);
        },
        0, 1.0 / 60.0);
    Frames(1);
    EXPECT_EQ(gives, 1);
    EXPECT_EQ(newer->fired, 1);
    EXPECT_EQ(older->fired, 0);
    Frames(1);
    EXPECT_EQ(gives, 2) << "listing an older owner mid-pass neither repeats nor skips the giver";
    EXPECT_EQ(newer->fired, 2);
    EXPECT_EQ(older->fired, 1);
}

TEST_F(FramePassTest, ABehaviourWhoseSequencesEndedGetsNewOnesLater) {
    auto* quiet = NewObject("q")->AddComponent<Quiet>();
    quiet->Invoke(
        "once", [quiet] { ++quiet->fired; }, 0);
    Frames(3);
    EXPECT_EQ(quiet->fired, 1);
    quiet->Invoke(
        "again", [quiet] { ++quiet->fired; }, 0);
    Frames(1);
    EXPECT_EQ(quiet->fired, 2);
}

struct MoveCase {
    const char* name;
    bool parentActive;
    bool expectActive;
};

class ReparentTest : public FramePassTest, public ::testing::WithParamInterface<MoveCase> {};

// The cached hierarchy flag follows a move under another parent, down to the grandchildren.
TEST_P(ReparentTest, GrandchildFollowsItsNewGrandparent) {
    GameObject* target = NewObject("target");
    target->SetActive(GetParam().parentActive);
    GameObject* child = NewObject("child");
    Actor* grandchild = MakeActor("grandchild", child);
    Frames(1);
    child->SetParent(target);
    EXPECT_EQ(grandchild->gameObject->ActiveInHierarchy(), GetParam().expectActive);
    EXPECT_EQ(grandchild->IsActiveAndEnabled(), GetParam().expectActive);
    int updates = grandchild->updates;
    Frames(1);
    EXPECT_EQ(grandchild->updates, updates + (GetParam().expectActive ? 1 : 0));
    target->SetActive(true);
    Frames(1);
    EXPECT_TRUE(grandchild->IsActiveAndEnabled());
    EXPECT_GT(grandchild->updates, updates);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReparentTest,
                         ::testing::Values(MoveCase{"UnderAnInactiveParent", false, false},
                                           MoveCase{"UnderAnActiveParent", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FramePassTest, DeactivatingAGrandparentInsideAHookIsSeenByTheRestOfThePass) {
    GameObject* grandparent = NewObject("gp");
    GameObject* parent = NewObject("p", grandparent);
    Actor* a = MakeActor("a");
    Actor* leaf = MakeActor("leaf", parent);
    Frames(1);
    a->onUpdate = [grandparent] { grandparent->SetActive(false); };
    EXPECT_EQ(Frame(), (Journal{"a.Update"}));
    EXPECT_FALSE(leaf->gameObject->ActiveInHierarchy());
    EXPECT_TRUE(leaf->gameObject->activeSelf());
}

}  // namespace
}  // namespace zx::test
