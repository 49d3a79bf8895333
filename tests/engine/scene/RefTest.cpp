// Ref<T>: which conversions it allows, the checked cast, and member functions bound to a weak handle.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

struct Walker : Behaviour {
    // Owned by the test and null until set; Step and Walk write through it unchecked, so it must
    // be assigned before either runs.
    std::vector<std::string>* calls = nullptr;
    void Step() { calls->push_back("step"); }
    void Walk(int steps, const std::string& to) { calls->push_back(std::to_string(steps) + " to " + to); }
};
struct Runner : Walker {};
struct Singer : Behaviour {};

// Towards a base only: a handle to a derived or unrelated type would point at an object of another kind.
static_assert(std::is_convertible_v<Ref<Runner>, Ref<Walker>>);
static_assert(std::is_convertible_v<Ref<Runner>, Ref<Behaviour>>);
static_assert(!std::is_convertible_v<Ref<Walker>, Ref<Runner>>);
// is_convertible covers implicit conversion only; is_constructible also rules out an explicit one,
// which leaves RefCast as the way down to a derived type.
static_assert(!std::is_constructible_v<Ref<Runner>, Ref<Walker>>);
static_assert(!std::is_constructible_v<Ref<Singer>, Ref<Walker>>);

class RefTest : public EngineTest {};

TEST_F(RefTest, CastGivesTheHandleOnlyForAnObjectOfThatKind) {
    GameObject* object = NewObject("Pair");
    // Both handles are held as Ref<Behaviour>, so the casts below have to look at the object
    // itself, not at the handle's static type.
    Ref<Behaviour> runner(object->AddComponent<Runner>());
    Ref<Behaviour> singer(object->AddComponent<Singer>());

    Ref<Runner> asRunner = RefCast<Runner>(runner);
    EXPECT_TRUE(asRunner);
    EXPECT_EQ(asRunner.Get(), runner.Get());
    EXPECT_TRUE(RefCast<Walker>(runner)) << "a base of the object's own type";
    EXPECT_FALSE(RefCast<Runner>(singer));
    EXPECT_FALSE(RefCast<Runner>(Ref<Behaviour>()));

    Destroy(object);
    Frames(1);
    // The cast result is a weak handle in its own right and empties together with the one it came
    // from.
    EXPECT_FALSE(asRunner);
    EXPECT_FALSE(RefCast<Runner>(runner)) << "a gone object casts to an empty handle";
}

TEST_F(RefTest, BoundMemberRunsWithItsArgumentsUntilTheObjectIsGone) {
    std::vector<std::string> calls;
    GameObject* object = NewObject("Walker");
    auto* walker = object->AddComponent<Walker>();
    walker->calls = &calls;
    auto step = BindWeak(walker, &Walker::Step);
    // The 3 is stored as the leading argument and the caller supplies the rest, so this takes only
    // the destination.
    auto walkTo = BindWeak(walker, &Walker::Walk, 3);
    std::function<void(int, const std::string&)> walk = BindWeak(walker, &Walker::Walk);

    step();
    walkTo("the gate");
    walk(5, "home");
    EXPECT_EQ(calls, (std::vector<std::string>{"step", "3 to the gate", "5 to home"}));

    Destroy(object);
    Frames(1);
    // The bound calls hold the object weakly, so after the destroy they return without touching
    // walker or its calls pointer, and the three earlier entries remain the only ones.
    step();
    walkTo("the gate");
    walk(5, "home");
    EXPECT_EQ(calls.size(), 3u) << "no call reaches a destroyed object";
}

}  // namespace
}  // namespace zx::test
