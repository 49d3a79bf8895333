// The level selector: pages of twelve, the three faces, the pulsing current level, paging and choosing.
#include <algorithm>
#include <cmath>

#include "engine/anim/Tween.h"
#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

// Tiles are indexed from 0 here, while their object names count from 1: Item(8) is the tile that
// Click finds as "LevelItem9".
class SelectorTest : public ScreensTest {
  protected:
    // Steps 36 frames after the request, so the tests read and press a selector that has finished
    // opening.
    void Open() {
        ui->ShowSelectLevel();
        Seconds(0.6);
    }
    GameObject* Item(int i) const { return selector->levelItemLst[i].Get(); }
    std::string Face(int i) const { return Item(i)->Find("Panel")->GetComponent<Image>()->sprite; }
    std::string Number(int i) const { return Item(i)->Find("LevelText")->GetComponent<Text>()->text; }
    // Asks the engine for running tweens on the tile rather than looking at its scale, which
    // passes through its resting size during a pulse.
    bool Pulsing(int i) const { return engine->Tweens().CountFor(Item(i)) > 0; }
};

// 60 levels at twelve a page give five pages. currentPage counts from 0 while the label counts
// from 1, so page 0 reads "1/5".
TEST_F(SelectorTest, FreshInstallOpensOnPageOneWithLevelOnePulsing) {
    Build({}, 60);
    Open();
    EXPECT_EQ(selector->currentPage, 0);
    EXPECT_EQ(selector->totalPage, 5);
    EXPECT_EQ(selector->pageText->text, "1/5");
    EXPECT_EQ(Face(0), "level_current");
    EXPECT_TRUE(Pulsing(0));
    for (int i = 1; i < 12; ++i) {
        EXPECT_EQ(Face(i), "level_locked") << i;
        EXPECT_EQ(Number(i), std::to_string(i + 1));
        EXPECT_FALSE(Pulsing(i));
    }
    // Samples a single moment of the pulse, so a change to its period or size can move what this
    // line sees.
    Seconds(0.35);
    EXPECT_GT(Item(0)->transform.localScale.x, 1.1f);
}

// Level 13 is the first one past a full page: (13 - 1) / 12 = 1, slot 0.
TEST_F(SelectorTest, TheHighestUnlockedLevelPicksThePageAndPagingBackShowsPassedLevelsAtRest) {
    Build({{"LevelMax", 13}}, 60);
    Open();
    EXPECT_EQ(selector->currentPage, 1);
    EXPECT_EQ(Number(0), "13");
    EXPECT_EQ(Face(0), "level_current");
    // Gives the pulse time to enlarge slot 0, so that a size left over from it would fail the
    // scale check after paging back.
    Seconds(0.3);
    ASSERT_TRUE(Click("PrePage"));
    EXPECT_EQ(selector->currentPage, 0);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Face(i), "level_passed") << i;
        EXPECT_EQ(Item(i)->transform.localScale, Vector3::One()) << i;
        EXPECT_FALSE(Pulsing(i)) << i;
    }
}

// The other side of the page border: (12 - 1) / 12 = 0, whereas dividing 12 itself by 12 would
// open page 1.
TEST_F(SelectorTest, LevelTwelveStaysOnPageOneInTheLastSlot) {
    Build({{"LevelMax", 12}}, 60);
    Open();
    EXPECT_EQ(selector->currentPage, 0);
    EXPECT_EQ(Face(11), "level_current");
    EXPECT_TRUE(Pulsing(11));
    EXPECT_EQ(Face(10), "level_passed");
}

// Four full pages hold 48 levels, so the fifth has only 49 and 50, and its other ten tiles must be
// switched off.
TEST_F(SelectorTest, TheLastPageShowsOnlyTheLevelsThatExist) {
    Build({{"LevelMax", 50}}, 50);
    Open();
    EXPECT_EQ(selector->totalPage, 5);
    EXPECT_EQ(selector->currentPage, 4);
    EXPECT_EQ(Number(0), "49");
    EXPECT_TRUE(Item(0)->activeSelf());
    EXPECT_TRUE(Item(1)->activeSelf());
    EXPECT_EQ(Face(1), "level_current");
    for (int i = 2; i < 12; ++i) {
        EXPECT_FALSE(Item(i)->activeSelf()) << i;
    }
    // A true Click says only that the button was found and pressed. The unchanged page shows that
    // the press had no effect.
    ASSERT_TRUE(Click("NextPage"));
    EXPECT_EQ(selector->currentPage, 4) << "no page after the last";
    ASSERT_TRUE(Click("PrePage"));
    EXPECT_EQ(selector->currentPage, 3);
    // Slot 11 was hidden on the short page and has to come back on a full one.
    EXPECT_TRUE(Item(11)->activeSelf());
}

// With 12 levels, a stored 13 would point at a page that does not exist. The value is cut to 12,
// and the stored copy is corrected too.
TEST_F(SelectorTest, UnlockedBeyondTheLastLevelIsReadAsTheLastLevel) {
    Build({{"LevelMax", 13}}, 12);
    Open();
    EXPECT_EQ(selector->currentPage, 0);
    EXPECT_EQ(Face(11), "level_current");
    EXPECT_TRUE(Pulsing(11));
    EXPECT_EQ(Prefs::GetInt("LevelMax"), 12);
}

TEST_F(SelectorTest, PreviousOnTheFirstPageDoesNothing) {
    Build({}, 60);
    Open();
    ASSERT_TRUE(Click("PrePage"));
    EXPECT_EQ(selector->currentPage, 0);
    EXPECT_EQ(selector->pageText->text, "1/5");
}

TEST_F(SelectorTest, ChoosingAnUnlockedLevelStoresItPlaysItAndClosesThePanel) {
    Build({{"Level", 7}, {"LevelMax", 7}}, 60);
    Open();
    // Taken after Open, so plays of sound 5 up to this point drop out of the difference below.
    int clicks = Plays(5);
    ASSERT_TRUE(Click("LevelItem5"));
    EXPECT_EQ(Prefs::GetInt("Level"), 5);
    EXPECT_EQ(gm->curLevel, 5);
    EXPECT_TRUE(Logged("StartLevel_5"));
    EXPECT_EQ(Plays(5) - clicks, 2) << "Play and the panel close";
    EXPECT_FALSE(Shown(ui->panelMain));
    EXPECT_TRUE(Shown(ui->panelGamePlay));
    Seconds(0.6);
    EXPECT_FALSE(Shown(ui->panelSelectLevel));
}

// The pulsing tile is the highest level unlocked, and it plays: on a fresh install, in the last slot of a
// page, and on a later page.
TEST_F(SelectorTest, TheHighestUnlockedLevelIsAcceptedWhereverItStands) {
    // The slots worked out below are 1 for level 1, 12 for level 12, 2 for level 14 (13 % 12 + 1)
    // and 12 for level 60 (59 % 12 + 1).
    for (int highest : {1, 12, 14, 60}) {
        SCOPED_TRACE(highest);
        // Build writes only the keys it is given, so anything else saved by the previous round
        // would otherwise carry over.
        Prefs::DeleteAll();
        Build({{"Level", 1}, {"LevelMax", highest}}, 60);
        Open();
        int slot = (highest - 1) % LevelSelector::kItemsPerPage + 1;
        ASSERT_TRUE(Click("LevelItem" + std::to_string(slot)));
        EXPECT_EQ(gm->curLevel, highest);
        EXPECT_EQ(Prefs::GetInt("Level"), highest);
        EXPECT_TRUE(Logged("StartLevel_" + std::to_string(highest)));
        EXPECT_TRUE(Shown(ui->panelGamePlay));
        // Drops the old scene before the next round. Without this, the assignment in Build would
        // construct the new engine while the old one was still alive.
        engine.reset();
    }
}

TEST_F(SelectorTest, ALockedLevelDoesNotOpenButSaysSoWithABumpAndAShake) {
    Build({{"Level", 7}, {"LevelMax", 7}}, 60);
    Open();
    int clicks = Plays(5);
    // The resting position, read before the press, because the shake has to end exactly here.
    float x = Item(8)->transform.localPosition.x;
    ASSERT_TRUE(Click("LevelItem9"));
    EXPECT_EQ(Prefs::GetInt("Level"), 7);
    EXPECT_EQ(Plays(5), clicks);
    EXPECT_EQ(Plays(14), 1);
    // Keeps the largest offset over 20 frames, since one sample could catch the shake as it
    // crosses its resting point.
    float widest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        widest = std::max(widest, std::abs(Item(8)->transform.localPosition.x - x));
        Frames(1);
    }
    EXPECT_GE(widest, 16) << "canvas units";
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Item(8)->transform.localPosition.x, x);
    EXPECT_TRUE(Shown(ui->panelSelectLevel));
    EXPECT_TRUE(Shown(ui->panelMain));
}

// Level 30 opens page (30 - 1) / 12 = 2. After paging back to 1, a second opening must not jump to
// the current level's page again.
TEST_F(SelectorTest, ReopeningKeepsThePageLastShown) {
    Build({{"LevelMax", 30}}, 60);
    Open();
    EXPECT_EQ(selector->currentPage, 2);
    ASSERT_TRUE(Click("PrePage"));
    ui->CloseSelectLevel();
    Seconds(0.6);
    Open();
    EXPECT_EQ(selector->currentPage, 1);
}

// 60 levels make five pages: the arrow with no page beyond it is grey and does nothing.
TEST_F(SelectorTest, PageArrowsLookAndActDisabledAtTheEnds) {
    Build({}, 60);
    Open();
    struct Seen {
        bool pre, next;
    };
    // Reads both buttons afresh at each call, so a result is not stale after a page change.
    auto seen = [&] { return Seen{selector->btnPrePage->interactable, selector->btnNextPage->interactable}; };
    auto face = [](const Ref<Button>& b) { return b->gameObject->GetComponent<Image>()->sprite; };
    EXPECT_FALSE(seen().pre);
    EXPECT_TRUE(seen().next);
    EXPECT_EQ(face(selector->btnPrePage), "button_grey");
    EXPECT_EQ(face(selector->btnNextPage), "button_blue");
    ASSERT_TRUE(Click("PrePage"));
    EXPECT_EQ(selector->currentPage, 0);
    selector->NextPage();
    EXPECT_TRUE(seen().pre);
    EXPECT_TRUE(seen().next);
    // With the call above this makes five steps from page 0. The fifth has nowhere to go and must
    // leave the page at 4.
    for (int i = 0; i < 4; ++i) {
        selector->NextPage();
    }
    EXPECT_EQ(selector->currentPage, 4);
    EXPECT_TRUE(seen().pre);
    EXPECT_FALSE(seen().next);
    EXPECT_EQ(face(selector->btnNextPage), "button_grey");
}

}  // namespace
}  // namespace zx::test
