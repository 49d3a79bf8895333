/*
 * Checks the order of a behaviour's hooks, when destroys and activation take effect, and how
 * transforms follow their parents. The hook tests attach Recorders, which append tagged lines to
 * one shared journal, and compare that journal with the expected sequence. The transform tests
 * skip the journal and compare positions worked out by hand. Hooks such as OnEnable run inside the
 * call that causes them, while Start, Update and the destroy hooks need a frame step.
 */
#include <string>
#include <vector>

#include "engine/scene/Prefab.h"
#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

// Shared by all Recorders, so that hooks of different objects show up in one order; SetUp empties
// it before each test. The unnamed namespace keeps it apart from the journal in FramePassTest.cpp.
std::vector<std::string> journal;

class Recorder : public Behaviour {
  public:
    // Hooks that run before a test assigns its own tag are logged under this default.
    std::string tag = "r";
    int updates = 0;
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override {
        // Only the first Update is logged, so the expected journals do not depend on how many
        // frames a test steps; updates goes on counting.
        if (updates++ == 0) {
            journal.push_back(tag + ".Update");
        }
    }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public EngineTest {
  protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(LifecycleTest, HooksRunInOrderFromCreationToDestroy) {
    GameObject* object = NewObject("a");
    // On an active object AddComponent runs Awake and OnEnable before it returns, so those two
    // lines carry the tag "r" and only later hooks carry "a".
    object->AddComponent<Recorder>()->tag = "a";
    Frames(2);
    Destroy(object);
    EXPECT_EQ(journal.back(), "a.Update") << "destroy waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "a.Start", "a.Update",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, TemplateCopyWakesOnlyOnceFullyBuilt) {
    auto prefab = MakePrefab("unit", [](GameObject& root) {
        // Nothing wakes while the template is being built, so the tags are already in place when
        // Awake runs. After that the root gets both its hooks before the child gets its own.
        root.AddComponent<Recorder>()->tag = "root";
        GameObject* child = NewObject("child", &root);
        child->AddComponent<Recorder>()->tag = "child";
        journal.push_back("built");
    });
    Instantiate(prefab);
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "root.Awake", "root.OnEnable", "child.Awake",
                                                 "child.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndGetsNoFrames) {
    GameObject* object = NewObject("a");
    // Deactivated before the component is added, which holds back Awake as well; the tag set below
    // is therefore in time for every hook.
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->tag = "a";
    Frames(3);
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
    object->SetActive(false);
    int updates = recorder->updates;
    Frames(3);
    EXPECT_EQ(recorder->updates, updates);
    EXPECT_EQ(journal.back(), "a.OnDisable");
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    GameObject* parent = NewObject("p");
    GameObject* child = NewObject("c", parent);
    child->AddComponent<Recorder>()->tag = "c";
    parent->SetActive(false);
    // The child's own flag stays true and only the combined state changes, which is why
    // reactivating the parent is enough to bring the child back. Both hooks fire inside SetActive,
    // without a frame step.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(journal.back(), "c.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(journal.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, RefReadsEmptyOnceTheObjectIsGone) {
    GameObject* object = NewObject("a");
    Ref<GameObject> ref(object);
    Ref<Recorder> component(object->AddComponent<Recorder>());
    Destroy(object);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    GameObject* parent = NewObject("p");
    GameObject* child = NewObject("c", parent);
    child->AddComponent<Recorder>()->tag = "c";
    Ref<GameObject> childRef(child);
    Destroy(parent);
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal.back(), "c.OnDestroy");
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    GameObject* parent = NewObject("p");
    parent->transform.localPosition = {1, 2, 0};
    parent->transform.localScale = {2, 2, 1};
    parent->transform.localRotationZ = 90;
    GameObject* child = NewObject("c", parent);
    child->transform.localPosition = {1, 0, 0};
    Vector3 world = child->transform.Position();
    // Scale applies first, then rotation, then translation: (1, 0) scales to (2, 0), turns by 90
    // degrees to (0, 2) and moves by (1, 2) to (1, 4).
    EXPECT_NEAR(world.x, 1, 1e-5);
    EXPECT_NEAR(world.y, 4, 1e-5);
    child->transform.SetPosition({5, 5, 0});
    EXPECT_NEAR(child->transform.Position().x, 5, 1e-5);
    EXPECT_NEAR(child->transform.Position().y, 5, 1e-5);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementAndSiblingOrderIsEditable) {
    GameObject* a = NewObject("a");
    a->transform.localPosition = {3, 0, 0};
    GameObject* b = NewObject("b");
    b->transform.localPosition = {1, 1, 0};
    b->SetParent(a);
    // The world x of 1 is kept under a parent at x 3, so the local x becomes 1 - 3 = -2.
    EXPECT_NEAR(b->transform.localPosition.x, -2, 1e-5);
    NewObject("c", a);
    NewObject("d", a);
    EXPECT_EQ(b->SiblingIndex(), 0);
    // The order goes from b, c, d to c, d, b, so b ends at 2 and d moves up to 1.
    b->transform.SetAsLastSibling();
    EXPECT_EQ(b->SiblingIndex(), 2);
    EXPECT_EQ(a->Find("d")->SiblingIndex(), 1);
    EXPECT_EQ(engine.FindAnywhere("d"), a->Find("d"));
}

TEST_F(LifecycleTest, AWorldPositionFollowsTheParentAnObjectWasMovedToAndNoOther) {
    GameObject* a = NewObject("a");
    GameObject* b = NewObject("b");
    b->transform.localPosition = {10, 0, 0};
    b->transform.localScale = {2, 2, 1};
    GameObject* child = NewObject("c", a);
    child->transform.localPosition = {1, 1, 0};
    // With false the local position is kept instead of the world one: 10 + 2 * 1 = 12 and 0 + 2 *
    // 1 = 2.
    child->SetParent(b, false);
    EXPECT_EQ(child->transform.Parent(), &b->transform);
    EXPECT_EQ(child->transform.Position(), Vector3(12, 2, 0));
    a->transform.localPosition = {-5, -5, 0};
    b->transform.localPosition = {20, 0, 0};
    EXPECT_EQ(child->transform.Position(), Vector3(22, 2, 0));
    // Back to the top: its world placement stays, and no former parent moves it any more.
    child->SetParent(nullptr);
    EXPECT_EQ(child->transform.Parent(), nullptr);
    b->transform.localPosition = {0, 0, 0};
    EXPECT_EQ(child->transform.Position(), Vector3(22, 2, 0));
    // A parent made later, while the object's own position is tweened or written: both count.
    GameObject* late = NewObject("late");
    late->transform.localPosition = {0, 100, 0};
    // World (22, 2) under a parent at (0, 100) gives local (22, -98). Adding 1 to x makes the
    // world x 23, and lowering the parent to 50 makes the world y -98 + 50 = -48.
    child->SetParent(late);
    child->transform.localPosition.x += 1;
    EXPECT_EQ(child->transform.Position(), Vector3(23, 2, 0));
    late->transform.localPosition.y = 50;
    EXPECT_EQ(child->transform.Position(), Vector3(23, -48, 0));
}

}  // namespace
}  // namespace zx::test
