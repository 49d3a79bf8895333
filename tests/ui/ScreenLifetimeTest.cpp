// The screens leave the level events they follow when they go, whichever manager is current by then.
#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

TEST_F(ScreensTest, ScreensGoneBeforeTheirManagerLeaveItsEventsEvenAfterAnotherManagerTookOver) {
    Build();
    GameManager* first = gm;
    ASSERT_EQ(first->OnLevelWon.Count(), 1u);
    NewObject("GameManager2")->AddComponent<GameManager>();
    Frames(1);
    ASSERT_NE(GameManager::Ins, first);

    Destroy(ui->gameObject);
    Frames(1);
    EXPECT_EQ(first->OnLevelWon.Count(), 0u);
    EXPECT_EQ(first->OnLevelLost.Count(), 0u);
    EXPECT_EQ(first->OnLevelLoaded.Count(), 0u);
    // A late report from the old level reaches nothing.
    first->OnLevelWon.Raise(3);
    first->OnLevelLost.Raise(3);
    first->OnLevelLoaded.Raise(3, false);
    Frames(1);
}

}  // namespace
}  // namespace zx::test
