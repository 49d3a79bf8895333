/*
 * Sends pointer presses, moves and releases through the engine's input queue and compares the
 * hooks that fire, and their order, with an expected list. Components on the canvas elements
 * append to one shared journal, which SetUp empties so that no test reads another's entries.
 * Pointer queues one action and runs a frame, so its hooks have run by the time it returns; a test
 * that needs several actions in one frame queues the earlier ones on the input itself. Element
 * makes squares of 200 by 200 centred on their position, so neighbours 300 apart leave a gap of
 * 100.
 */
#include <string>
#include <vector>

#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/UI.h"
#include "engine/physics/Collider2D.h"
#include "tests/engine/scene/EngineFixture.h"

namespace zx::test {
namespace {

std::vector<std::string> journal;

class PointerLog : public Behaviour {
  public:
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { journal.push_back(gameObject->name + " down"); }
    void OnPointerEnter(const PointerEvent&) override { journal.push_back(gameObject->name + " enter"); }
    void OnPointerExit(const PointerEvent&) override { journal.push_back(gameObject->name + " exit"); }
    void OnPointerUp(const PointerEvent&) override { journal.push_back(gameObject->name + " up"); }
};

// Hides another element when the pointer comes onto this one.
class HideOnEnter : public Behaviour {
  public:
    // Not owned, and used without a null check, so it has to be set before the pointer can enter
    // this element.
    GameObject* hides = nullptr;
    bool HandlesPointer() const override { return true; }
    void OnPointerEnter(const PointerEvent&) override {
        journal.push_back(gameObject->name + " enter");
        hides->SetActive(false);
    }
    void OnPointerExit(const PointerEvent&) override { journal.push_back(gameObject->name + " exit"); }
};

class WorldTap : public Behaviour {
  public:
    void OnTap() override { journal.push_back("world tap"); }
};

class EventSystemTest : public EngineTest {
  protected:
    GameObject* canvas = nullptr;

    void SetUp() override {
        journal.clear();
        canvas = NewObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject* Element(const std::string& name, Vector2 at, bool handles) {
        GameObject* object = NewObject(name, canvas);
        object->transform.localPosition = {at.x, at.y, 0};
        object->AddComponent<Image>()->size = {200, 200};
        if (handles) {
            object->AddComponent<PointerLog>();
        }
        return object;
    }
    void Pointer(PointerAction::Kind kind, Vector2 canvasPoint) {
        // The input queue takes screen positions, so the canvas point is converted first.
        engine.GetInput().Queue({kind, EventSystem::CanvasToScreen(canvasPoint)});
        Frames(1);
    }
};

TEST_F(EventSystemTest, ReleaseGoesToTheElementThePressBeganOn) {
    Element("A", {0, 0}, true);
    Element("B", {300, 0}, true);
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Move, {300, 0});
    Pointer(PointerAction::Kind::Up, {300, 0});
    // The press stays with A after the pointer has left it, so B gets an enter but no up. Pressing
    // without a move before it logs no enter for A.
    EXPECT_EQ(journal, (std::vector<std::string>{"A down", "A exit", "B enter", "A up"}));
}

TEST_F(EventSystemTest, ASecondPressWhileOneIsHeldIsIgnored) {
    Element("A", {0, 0}, true);
    Element("B", {300, 0}, true);
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Down, {300, 0});
    // This release ends the press on A although it happens over B, and only then can B be pressed.
    // No exit or enter is logged, as the pointer got here without a move.
    Pointer(PointerAction::Kind::Up, {300, 0});
    Pointer(PointerAction::Kind::Down, {300, 0});
    Pointer(PointerAction::Kind::Up, {300, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"A down", "A up", "B down", "B up"}));
}

// A swipe faster than the frame rate: one move far across, then several moves queued for one frame.
TEST_F(EventSystemTest, ADragEntersEveryElementOnItsWayInOrder) {
    Element("A", {0, 0}, true);
    Element("B", {300, 0}, true);
    Element("C", {600, 0}, true);
    Element("D", {600, 300}, true);
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Move, {600, 0});
    engine.GetInput().Queue({PointerAction::Kind::Move, EventSystem::CanvasToScreen({600, 300})});
    // The way back from D follows y = x / 2, which meets B only at its corner (200, 100), and no
    // entry into B is expected. Both moves and the release are handled in the one frame that
    // Pointer runs.
    engine.GetInput().Queue({PointerAction::Kind::Move, EventSystem::CanvasToScreen({0, 0})});
    Pointer(PointerAction::Kind::Up, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"A down", "A exit", "B enter", "B exit", "C enter", "C exit",
                                                 "D enter", "D exit", "A enter", "A up"}));
}

TEST_F(EventSystemTest, AHoverWithNothingPressedEntersOnlyWhereItEnds) {
    Element("A", {0, 0}, true);
    Element("B", {300, 0}, true);
    Element("C", {600, 0}, true);
    Pointer(PointerAction::Kind::Move, {0, 0});
    Pointer(PointerAction::Kind::Move, {600, 0});
    // B lies between the two positions but is skipped, while the same path with the pointer held
    // down would enter it.
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "A exit", "C enter"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenReleasedOverItself) {
    GameObject* object = Element("BtnStart", {0, 0}, false);
    auto* button = object->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    Pointer(PointerAction::Kind::Down, {0, 0});
    // The button reaches 100 units either way from its centre, so (50, 50) is still over it and
    // the click counts, while (500, 500) further down is outside.
    Pointer(PointerAction::Kind::Up, {50, 50});
    EXPECT_EQ(clicks, 1);
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Up, {500, 500});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Up, {0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, FrontElementWinsAndHiddenElementsCatchNothing) {
    Element("Back", {0, 0}, true);
    // Made after Back under the same parent, which puts it in front at the same spot.
    GameObject* front = Element("Front", {0, 0}, true);
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Up, {0, 0});
    front->SetActive(false);
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Up, {0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"Front down", "Front up", "Back down", "Back up"}));
}

TEST_F(EventSystemTest, PressOnAButtonDoesNotTapTheWorldBehindIt) {
    GameObject* unit = NewObject("unit");
    // The collider lies behind both points pressed below. Plain has an image but no pointer
    // handler, so the press there goes through to the world, while Handler keeps its own press.
    unit->AddComponent<Collider2D>()->size = {20, 20};
    unit->AddComponent<WorldTap>();
    Element("Plain", {300, 300}, false);
    Element("Handler", {0, 0}, true);
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Up, {0, 0});
    Pointer(PointerAction::Kind::Down, {300, 300});
    Pointer(PointerAction::Kind::Up, {300, 300});
    EXPECT_EQ(journal, (std::vector<std::string>{"Handler down", "Handler up", "world tap"}));
}

// The hit test measures each element against the nearest canvas above it, as Graphic::Contains does: a
// panel holding its own (moved and scaled) canvas, an element with no pointer hook on the way up to a
// handler, an element that catches nothing and one whose graphic is off.
TEST_F(EventSystemTest, HitsAgreeWithEachElementsOwnContainsUnderANestedCanvas) {
    GameObject* panel = NewObject("Panel", canvas);
    panel->transform.localPosition = {200, -100, 0};
    panel->transform.localScale = {2, 2, 1};
    panel->AddComponent<Canvas>()->sortingOrder = -1;
    GameObject* inner = NewObject("Inner", panel);
    inner->transform.localPosition = {50, 0, 0};
    auto* innerImage = inner->AddComponent<Image>();
    innerImage->size = {100, 60};
    inner->AddComponent<PointerLog>();
    GameObject* icon = NewObject("Icon", inner);
    icon->transform.localPosition = {40, 0, 0};
    auto* iconImage = icon->AddComponent<Image>();
    iconImage->size = {50, 50};
    GameObject* label = NewObject("Label", canvas);
    // This text covers the whole sampled area and has no pointer hook; if it caught the pointer,
    // inner could not be found beneath it.
    label->AddComponent<Text>()->size = {2000, 2000};
    GameObject* off = Element("Off", {-300, 0}, true);
    off->GetComponent<Image>()->SetEnabled(false);
    Frames(1);

    EventSystem& events = engine.GetEventSystem();
    int hits = 0;
    for (float x = -400; x <= 600; x += 25) {
        for (float y = -300; y <= 100; y += 25) {
            bool expected = innerImage->Contains({x, y}) || iconImage->Contains({x, y});
            EXPECT_EQ(events.HandlerAt({x, y}), expected ? inner : nullptr) << x << ", " << y;
            hits += expected ? 1 : 0;
        }
    }
    // In panel units inner spans x 0 to 100 and y -30 to 30, which holds 5 * 3 samples with the
    // edges included. The icon spans x 65 to 115, and its samples at 75 and 100 are already
    // counted. Without this count the loop would also pass if both sides found nothing anywhere.
    EXPECT_EQ(hits, 15) << "the inner element and its icon, in the panel's own units, cover 15 samples";
}

// The rest of a fast swipe sees what the hooks of an element it passed over did: one that hid the next
// element keeps the swipe from entering it.
TEST_F(EventSystemTest, ASwipeSeesWhatTheElementsItEntersDoToTheRest) {
    Element("A", {0, 0}, true);
    GameObject* b = Element("B", {300, 0}, false);
    GameObject* c = Element("C", {600, 0}, true);
    // B was made without a PointerLog because this component writes its own entries; with both,
    // its enter would be logged twice.
    b->AddComponent<HideOnEnter>()->hides = c;
    Pointer(PointerAction::Kind::Down, {0, 0});
    Pointer(PointerAction::Kind::Move, {600, 0});
    Pointer(PointerAction::Kind::Up, {600, 0});
    // C is inactive by the time the swipe gets there, so the pointer leaves B for nothing, and A
    // still gets the release of its press.
    EXPECT_EQ(journal, (std::vector<std::string>{"A down", "A exit", "B enter", "B exit", "A up"}));
}

}  // namespace
}  // namespace zx::test
