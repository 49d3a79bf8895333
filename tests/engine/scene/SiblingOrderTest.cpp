// Moving several children at once lands them where moving each in turn would, in one pass.
#include <string>
#include <vector>

#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

// Reads the names in sibling order, so a whole arrangement can be compared as one list.
std::vector<std::string> Names(const GameObject& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.Children()) {
        names.push_back(child->name);
    }
    return names;
}

// A parent with children named c0..c<count-1>.
GameObject* Family(int count) {
    // Children are appended as they are made, so at first c<i> sits at index i. NewObject works on
    // the live engine, so callers construct an Engine first.
    GameObject* parent = NewObject("parent");
    for (int i = 0; i < count; ++i) {
        NewObject("c" + std::to_string(i), parent);
    }
    return parent;
}

TEST(SiblingOrderTest, MovedChildrenKeepTheGivenOrderAmongTheOthers) {
    struct Case {
        const char* name;
        int index;
        std::vector<int> moved;
        std::vector<std::string> want;
    };
    // For index 1 and moved {4, 2}, the block c4, c2 starts at position 1, in the order given
    // rather than the old sibling order, and c1 and c3 close up behind it. Indexes outside the
    // range clamp: 99 appends the block and -5 puts it in front.
    for (const Case& c : {Case{"IntoTheMiddle", 1, {4, 2}, {"c0", "c4", "c2", "c1", "c3"}},
                          Case{"ToTheFront", 0, {3}, {"c3", "c0", "c1", "c2", "c4"}},
                          Case{"PastTheEnd", 99, {0, 1}, {"c2", "c3", "c4", "c0", "c1"}},
                          Case{"BeforeTheFront", -5, {2}, {"c2", "c0", "c1", "c3", "c4"}},
                          Case{"Nothing", 2, {}, {"c0", "c1", "c2", "c3", "c4"}}}) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* parent = Family(5);
        std::vector<GameObject*> moved;
        for (int i : c.moved) {
            // The pointers are collected before anything moves, because Child(i) would name a
            // different child once the order changes.
            moved.push_back(parent->Child(i));
        }
        parent->MoveChildrenTo(c.index, moved);
        EXPECT_EQ(Names(*parent), c.want);
    }
}

TEST(SiblingOrderTest, SameOrderAsSettingEachSiblingIndexInTurn) {
    Engine engine;
    GameObject* oneByOne = Family(12);
    GameObject* atOnce = Family(12);
    std::vector<GameObject*> inTurn;
    std::vector<GameObject*> moved;
    for (int i : {11, 3, 7, 9}) {
        inTurn.push_back(oneByOne->Child(i));
    }
    // Each SetSiblingIndex(2) puts its child in front of the ones moved before it.
    for (int i : {9, 7, 3, 11}) {
        moved.push_back(atOnce->Child(i));
    }
    // 11 goes to position 2, then 3, 7 and 9 each push the earlier ones back, ending in c0, c1,
    // c9, c7, c3, c11, c2. The reversed list gives the same in one call.
    for (GameObject* child : inTurn) {
        child->SetSiblingIndex(2);
    }
    atOnce->MoveChildrenTo(2, moved);
    EXPECT_EQ(Names(*atOnce), Names(*oneByOne));
}

TEST(SiblingOrderTest, ObjectsOfAnotherParentAreLeftWhereTheyAre) {
    Engine engine;
    GameObject* parent = Family(3);
    GameObject* stranger = NewObject("stranger");
    // The stranger and the null entry are skipped and take up no place, so c2 still lands at index
    // 0.
    parent->MoveChildrenTo(0, {stranger, parent->Child(2), nullptr});
    EXPECT_EQ(Names(*parent), (std::vector<std::string>{"c2", "c0", "c1"}));
    EXPECT_EQ(stranger->Parent(), nullptr);
}

}  // namespace
}  // namespace zx::test
