// Component lookups by type: bases, derived types and side bases, answered the same however often and in
// whatever order they are asked.
#include <vector>

#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

class Shape : public Behaviour {};
class Square : public Shape {};
class Plain : public Behaviour {};

// A side base laid out before Behaviour, so the Behaviour part does not start where the object does.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class Marked : public Tagged, public Behaviour {
  public:
    int mark = 11;
};

using ComponentLookupTest = EngineTest;

TEST_F(ComponentLookupTest, FindsTheFirstComponentThatIsOfTheTypeOrDerivedFromIt) {
    GameObject* object = NewObject("o");
    object->AddComponent<Plain>();
    auto* square = object->AddComponent<Square>();
    auto* shape = object->AddComponent<Shape>();
    // Asked twice, so that the second answer comes from what the first one learned.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(object->GetComponent<Shape>(), square);
        EXPECT_EQ(object->GetComponent<Square>(), square);
        EXPECT_EQ(object->GetComponent<Marked>(), nullptr);
    }
    // Another object of the same types in another order gets its own components.
    GameObject* other = NewObject("other");
    auto* otherShape = other->AddComponent<Shape>();
    other->AddComponent<Square>();
    EXPECT_EQ(other->GetComponent<Shape>(), otherShape);
    EXPECT_NE(other->GetComponent<Square>(), nullptr);
    EXPECT_NE(other->GetComponent<Square>(), square);
    EXPECT_EQ(object->Components().size(), 3u);
    EXPECT_EQ(shape->As<Square>(), nullptr);
}

TEST_F(ComponentLookupTest, ASideBaseAndTheTypeBehindItComeBackAtTheirOwnAddresses) {
    GameObject* object = NewObject("o");
    object->AddComponent<Plain>();
    auto* marked = object->AddComponent<Marked>();
    for (int round = 0; round < 2; ++round) {
        Marked* found = object->GetComponent<Marked>();
        ASSERT_EQ(found, marked);
        EXPECT_EQ(found->mark, 11);
        Tagged* side = object->GetComponent<Tagged>();
        ASSERT_EQ(side, static_cast<Tagged*>(marked));
        EXPECT_EQ(side->tag, 7);
    }
}

TEST_F(ComponentLookupTest, ChildrenAndParentsAreSearchedThroughTheSameAnswers) {
    GameObject* root = NewObject("root");
    auto* rootShape = root->AddComponent<Shape>();
    GameObject* child = NewObject("child", root);
    auto* childSquare = child->AddComponent<Square>();
    GameObject* hidden = NewObject("hidden", root);
    auto* hiddenSquare = hidden->AddComponent<Square>();
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{rootShape, childSquare}));
    EXPECT_EQ(root->GetComponentsInChildren<Square>(true), (std::vector<Square*>{childSquare, hiddenSquare}));
    EXPECT_EQ(child->GetComponentInParent<Shape>(), childSquare);
    EXPECT_EQ(hidden->GetComponentInParent<Plain>(), nullptr);
}

}  // namespace
}  // namespace zx::test
