// Soldier figures: the cap of four, following the walking hero, and who dies at a trap.
#include "tests/game/route/RouteFixture.h"

namespace zx::test {
namespace {

using nlohmann::json;

// Drives the hero's soldier figures through a small route level, by direct calls or by tapping a
// point and running time. Point 0 holds the hero with 5, point 1 a trap of -1 and point 2 a
// prisoner. Figures live in the hero's lstCharChildUser, which is separate from his army number. A
// second fixture writes skeletons to disk first, so that animations have a length and the order in
// which they follow one another can be timed.
class CharacterTest : public RouteFixture {
  protected:
    void SetUp() override {
        RouteFixture::SetUp();
        BuildParts();
        Frames(1);
        Play({{"points",
               {PointJson("User", 5, 0, -2, {1, 2}), PointJson("Trap", -1, 0, 2, {0}),
                PointJson("Prisoner3", 1, 2, -2, {0})}}});
    }
    size_t Figures() const { return Hero()->lstCharChildUser.size(); }
};

TEST_F(CharacterTest, AtMostFourFiguresAndNoneForZeroOrLess) {
    // Runs before any figure exists, so zero and negative counts are seen to add nothing. The
    // count then goes from 3 to 4, and the next request is dropped at the cap.
    Hero()->AddChildUser(0, GameManager::Ins->msoldier);
    Hero()->AddChildUser(-2, GameManager::Ins->msoldier);
    EXPECT_EQ(Figures(), 0u);
    Hero()->AddChildUser(3, GameManager::Ins->msoldier);
    EXPECT_EQ(Figures(), 3u);
    Hero()->AddChildUser(1, GameManager::Ins->msoldier);
    EXPECT_EQ(Figures(), 4u);
    Hero()->AddChildUser(1, GameManager::Ins->msoldier);
    EXPECT_EQ(Figures(), 4u);
    EXPECT_EQ(Hero()->armyNumber, 5) << "figures do not touch the army number";
    for (const auto& figure : Hero()->lstCharChildUser) {
        EXPECT_EQ(figure->parent.Get(), Hero());
        // Speed and offset differ from figure to figure, so only their ranges are checked.
        EXPECT_GE(figure->speedChild, 1.5f);
        EXPECT_LE(figure->speedChild, 3.2f);
        // A figure must not show an army number of its own. Where no numberBox is set, the first
        // child is checked in its place.
        EXPECT_FALSE(figure->numberBox ? figure->numberBox->activeSelf()
                                       : figure->gameObject->Child(0)->activeSelf());
        Vector3 offset = figure->transform().localPosition - Hero()->transform().localPosition;
        EXPECT_LE(std::abs(offset.x), 0.2f);
        EXPECT_LE(std::abs(offset.y), 0.2f);
    }
    // A new army number changes the label only and creates no figures.
    Hero()->SetNumUser(40);
    EXPECT_EQ(Hero()->txtArmyNum->text, "40");
    EXPECT_EQ(Figures(), 4u);
}

TEST_F(CharacterTest, FiguresCloseInOnTheWalkingHeroOnlyWhenFartherThanHalfAUnit) {
    Hero()->AddChildUser(2, GameManager::Ins->msoldier);
    Character* near = Hero()->lstCharChildUser[0].Get();
    Character* far = Hero()->lstCharChildUser[1].Get();
    Vector3 hero = Hero()->transform().Position();
    near->transform().SetPosition({hero.x + 0.3f, hero.y, 0});
    far->transform().SetPosition({hero.x + 2, hero.y, 0});
    // Set by hand, without a tap, so the figures act as if the hero walked while he stays at the
    // place read above.
    Hero()->isUserMove = true;
    Frames(1);
    EXPECT_FLOAT_EQ(near->transform().Position().x, hero.x + 0.3f);
    // In one frame a figure covers speedChild * kDt of the distance it still has, so its steps
    // shrink as it closes in. The limit of 1 keeps a long frame from carrying it past the hero.
    // The speed is read from the figure, as it is not fixed.
    float expected = hero.x + 2 - 2 * std::min(1.0f, far->speedChild * float(kDt));
    EXPECT_NEAR(far->transform().Position().x, expected, 1e-4);
    EXPECT_NEAR(far->transform().Position().z, far->transform().Position().y / 100, 1e-6);
}

// Every unit stands at the depth its height gives it, under a moved and scaled map; one standing still keeps
// exactly the place it has, frame after frame, rather than being written back through its parents.
TEST_F(CharacterTest, UnitsStandAtTheDepthTheirHeightGivesAndStillOnesDoNotDrift) {
    Character* hero = Hero();
    GameObject* map = hero->gameObject->Parent();
    ASSERT_NE(map, nullptr);
    // The offset in z and the scale in y make local and world values differ, so a depth worked out
    // from the local height would fail.
    map->transform.localPosition = {0.3f, -1.7f, 0.2f};
    map->transform.localScale = {1.3f, 0.7f, 1};
    Frames(1);
    Vector3 world = hero->transform().Position();
    EXPECT_NEAR(world.z, world.y / 100.0f, 1e-6f);
    // Taken after the first frame has set the depth. The comparisons after five more frames are
    // exact, since a tolerance would hide small rounding steps that add up over time.
    Vector3 settled = hero->transform().localPosition;
    Frames(5);
    EXPECT_EQ(hero->transform().localPosition.x, settled.x);
    EXPECT_EQ(hero->transform().localPosition.y, settled.y);
    EXPECT_EQ(hero->transform().localPosition.z, settled.z);
    // Under the map's scale of 0.7, one local unit raises the hero 0.7 in the world, so his depth
    // must grow by 0.007.
    hero->transform().localPosition.y += 1;
    Frames(1);
    world = hero->transform().Position();
    EXPECT_NEAR(world.z, world.y / 100.0f, 1e-6f);
}

TEST_F(CharacterTest, AtATrapTheFigureLastInTheListDiesAndTheRestLive) {
    Hero()->AddChildUser(3, GameManager::Ins->msoldier);
    // A copy, because the figure that dies leaves the hero's own list, which drops to two, and the
    // test still has to look at it.
    std::vector<Ref<Character>> figures = Hero()->lstCharChildUser;
    TapPoint(1);
    Run(3);
    EXPECT_EQ(Hero()->armyNumber, 4);
    // All three arrive together; each checks whether it is last at its own arrival, in the order they joined.
    EXPECT_FALSE(figures[0]->isSoldierDie);
    EXPECT_FALSE(figures[1]->isSoldierDie);
    EXPECT_TRUE(figures[2]->isSoldierDie);
    EXPECT_EQ(Figures(), 2u);
    EXPECT_TRUE(figures[2]) << "a dead figure stays where it fell";
}

TEST_F(CharacterTest, FiguresWalkToTheirStandPositionsAfterTheHeroStops) {
    Hero()->AddChildUser(2, GameManager::Ins->msoldier);
    TapPoint(2);
    // Long enough for the hero to arrive. The next 0.6 seconds let the figures finish their own
    // walk to the stand positions.
    Run(0.9);
    EXPECT_FALSE(Hero()->isUserMove);
    Run(0.6);
    for (size_t i = 0; i < 2; ++i) {
        Character* figure = Hero()->lstCharChildUser[i].Get();
        EXPECT_FALSE(figure->isCanMove);
        // Exact equality, so a figure must end on its stand position and not merely near it.
        EXPECT_EQ(figure->transform().localPosition.XY(), Point(2)->lstPosPoint[i].XY());
        EXPECT_EQ(figure->charTarget.Get(), Point(2)->charPoint.Get());
    }
}

// With skeletons that report completion, chained slots follow one another.
class CharacterChainTest : public RouteFixture {
  protected:
    // The skeleton files must exist and the data root must point at them before BuildParts runs.
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    void SetUp() override {
        RouteFixture::SetUp();
        root = std::filesystem::temp_directory_path() / ("zorvex-chain-" + std::to_string(::getpid()));
        for (const char* name : {"hero", "msoldier", "prisoner3"}) {
            WriteStandInSkeleton(root.string(), name, 0.5);
        }
        SetDataRoot(root.string());
        BuildParts();
        Frames(1);
        Play({{"points", {PointJson("User", 5, 0, -2, {1}), PointJson("Prisoner3", 1, 0, 0, {0})}}});
    }
    // The base fixture is taken down first, and the folder it was reading from is deleted after
    // that.
    void TearDown() override {
        RouteFixture::TearDown();
        std::filesystem::remove_all(root);
    }
    std::string Playing(Character& unit) const {
        // Current may hold no entry, as it does right after a turn, so it is checked before the
        // name is read.
        auto entry = unit.anim->Current(0);
        return entry ? entry->animation : "";
    }
    std::filesystem::path root;
};

TEST_F(CharacterChainTest, ChainedSlotsStartEachWhenTheOneBeforeCompletes) {
    Character& hero = *Hero();
    EXPECT_EQ(Playing(hero), "idle") << "slot 4 at rest";
    bool done = false;
    // Slots 2, 0 and 3 are "attack 3", "attack 1" and "die", each lasting half a second. The
    // checks fall at 0.45, 0.55, 1.05 and 1.55 seconds, just around the changes. The callback runs
    // once the last slot has completed, not when it starts.
    hero.PlaySlotChain({2, 0, 3}, [&done] { done = true; });
    EXPECT_EQ(Playing(hero), "attack 3");
    Run(0.45);
    EXPECT_EQ(Playing(hero), "attack 3");
    Run(0.1);
    EXPECT_EQ(Playing(hero), "attack 1");
    Run(0.5);
    EXPECT_EQ(Playing(hero), "die");
    EXPECT_FALSE(done);
    Run(0.5);
    EXPECT_TRUE(done);
}

TEST_F(CharacterChainTest, TurningRebuildsTheSkeletonAndDropsTheAnimation) {
    Character& hero = *Hero();
    // Nothing plays after a turn, so code that turns a unit has to start its animation afterwards;
    // one started before would be lost.
    hero.SetFacing(true);
    EXPECT_TRUE(hero.anim->flipX);
    EXPECT_EQ(Playing(hero), "");
    hero.SetFacing(false);
    EXPECT_FALSE(hero.anim->flipX);
}

TEST_F(CharacterChainTest, FiguresCheerAtAPrisonerThenRest) {
    Hero()->AddChildUser(1, GameManager::Ins->msoldier);
    Character& figure = *Hero()->lstCharChildUser[0];
    TapPoint(1);
    Run(0.7);
    EXPECT_EQ(Playing(figure), "run");
    // At 1.35 seconds the figure has arrived and plays one of two cheers. Either lasts half a
    // second, so 0.5 more is enough for it to end and idle to follow.
    Run(0.65);
    std::string cheer = Playing(figure);
    EXPECT_TRUE(cheer == "win" || cheer == "cheer") << cheer;
    Run(0.5);
    EXPECT_EQ(Playing(figure), "idle");
    // The idle that follows plays once and does not repeat.
    EXPECT_FALSE(figure.anim->Current(0)->loop);
}

}  // namespace
}  // namespace zx::test
