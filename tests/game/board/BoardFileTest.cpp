// Board files: what a board must hold to be loaded, the log line that names a refused file, and the view
// when a level has no usable board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "game/board/BoardFile.h"
#include "game/board/BoardFixture.h"
#include "testing/LogCapture.h"

namespace zx::boardtest {
namespace {

// The outer braces hold pairs that each start with a string, so nlohmann::json reads them as an
// object, and the vector becomes its array. An empty vector still writes the "buttons" key, with
// an empty array under it.
nlohmann::json Board(int armyBoss, std::vector<nlohmann::json> buttons) {
    return {{"armyBoss", armyBoss}, {"buttons", buttons}};
}

// Each case spoils a board that would otherwise load, and the refusal must show up three ways: a
// null result, exactly one log line, and in that line both the file's path and the words for that
// fault.
TEST(BoardFile, RefusesBoardsThatCannotBePlayedAndNamesTheFile) {
    nlohmann::json sound = Board(5, {Army(0, 0, 3, true), Army(100, 0, 4)});
    struct Case {
        const char* name;
        nlohmann::json document;
        const char* fault;  // part of the logged line
    };
    // Works on a copy, so the cases can't affect each other. It changes the second button only,
    // which is why the expected paths say buttons[1], and the first stays a valid start.
    auto with = [&sound](const char* key, nlohmann::json value) {
        nlohmann::json document = sound;
        document["buttons"][1][key] = std::move(value);
        return document;
    };
    // The sum decides, not the single figures: 0 + 0 gives 0 and 3 - 4 gives -1, and both are
    // refused although each has a start button.
    nlohmann::json noArmy = Board(5, {Army(0, 0, 0, true), Army(100, 0, 0)});
    nlohmann::json negative = Board(5, {Army(0, 0, 3, true), Army(100, 0, -4)});
    nlohmann::json onlyDecor = Board(5, {Decor(0, 0), Decor(100, 0)});
    // The army adds up to 7 here, so the absent start flag is the only thing left to refuse.
    nlohmann::json noStart = Board(5, {Army(0, 0, 3), Army(100, 0, 4)});
    // Each figure fits in 32 bits, but together they make 4000000000, past the largest signed
    // value of 2147483647. An int total would overflow before it could be compared.
    nlohmann::json huge = Board(5, {Army(0, 0, 2000000000, true), Army(100, 0, 2000000000)});
    nlohmann::json extra = sound;
    // Differs from the real key only in case, and the real key is still there. A misspelt field
    // must be refused by name instead of being silently ignored.
    extra["armyboss"] = 3;
    nlohmann::json fractionalBoss = sound;
    fractionalBoss["armyBoss"] = 2.5;
    const Case cases[] = {
        {"not an object", nlohmann::json::array(), "JSON object"},
        {"no boss army", nlohmann::json{{"buttons", sound["buttons"]}}, "armyBoss"},
        {"boss army not a whole number", fractionalBoss, "armyBoss"},
        {"no buttons", Board(5, {}), "buttons"},
        {"unknown board field", extra, "armyboss"},
        {"army buttons add up to 0", noArmy, "add up to 0"},
        {"army buttons add up to less", negative, "add up to -1"},
        {"decorations only", onlyDecor, "add up to 0"},
        {"no start button", noStart, "start"},
        {"sum past 32 bits", huge, "too large"},
        {"position not a pair", with("pos", {1}), "buttons[1].pos: must have 2 elements, has 1"},
        {"position text", with("pos", {"a", 0}), "buttons[1].pos[0]: must be a number"},
        {"position far off", with("pos", {0, 5000}),
         "buttons[1].pos[1]: must be a number within [-1000, 1000]"},
        {"position past the float range", with("pos", {1e300, 0}),
         "buttons[1].pos[0]: must be a number within"},
        {"unknown kind", with("type", "Boss"), "type"},
        {"army as text", with("numArmy", "4"), "numArmy"},
        {"army past 32 bits", with("numArmy", 3000000000LL), "numArmy"},
        {"start flag as number", with("isStart", 1), "isStart"},
        {"unknown button field", with("army", 4), "army"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the count of one below belongs to that case alone.
        LogCapture log;
        EXPECT_EQ(BoardFile::Load("Mode3/33", c.document), nullptr) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_NE(log.lines[0].find("data/Mode3/33.json"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.fault), std::string::npos) << c.name << ": " << log.lines[0];
    }
    LogCapture log;
    // The unspoiled board loads without a log line, which shows that the refusals above come from
    // each case's one change.
    EXPECT_NE(BoardFile::Load("Mode3/33", sound), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST(BoardFile, TheTutorialBoardNeedsThreeButtons) {
    nlohmann::json two = Board(5, {Army(0, 0, 3, true), Army(100, 0, 4)});
    // The third button is a decoration, so the rule counts buttons of either kind.
    nlohmann::json three = Board(5, {Army(0, 0, 3, true), Army(100, 0, 4), Decor(200, 0)});
    LogCapture log;
    EXPECT_EQ(BoardFile::Load("Mode3/21", two), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("data/Mode3/21.json"), std::string::npos);
    EXPECT_NE(BoardFile::Load("Mode3/21", three), nullptr);
    // The same two buttons load under another level's name, so the minimum belongs to board 21 and
    // not to boards in general.
    EXPECT_NE(BoardFile::Load("Mode3/22", two), nullptr);
}

TEST(BoardFile, ReadsButtonsInOrder) {
    auto board = BoardFile::Parse(Board(9, {Army(-50, 20, 3, true), Decor(50, 20), Army(150.5f, -80, 4)}),
                                  "data/Mode3/30.json", false);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->armyBoss, 9);
    ASSERT_EQ(board->buttons.size(), 3u);
    EXPECT_TRUE(board->buttons[0].isStart);
    EXPECT_EQ(board->buttons[0].numArmy, 3);
    EXPECT_EQ(board->buttons[1].type, TypeBtn::Decor);
    EXPECT_FALSE(board->buttons[1].isStart);
    EXPECT_EQ(board->buttons[1].numArmy, 0);
    EXPECT_FLOAT_EQ(board->buttons[2].pos.x, 150.5f);
    EXPECT_FLOAT_EQ(board->buttons[2].pos.y, -80);
}

class BoardLoadTest : public BoardTest {};

TEST_F(BoardLoadTest, EveryBoardSitsBelowTheFightersWithTheHeroAtItsStartingSize) {
    WriteBoard(22, 4, {Army(0, 0, 3, true), Army(100, 0, 4), Decor(0, 100)});
    Play(22);
    ASSERT_TRUE(view->lvPlaying);
    EXPECT_EQ(view->lvPlaying->Parent(), view->gameObject);
    Vector3 at = view->lvPlaying->transform.localPosition;
    // The expected place is written out in numbers instead of read from BoardView, so a changed
    // constant there fails here.
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, -240);
    EXPECT_FLOAT_EQ(at.z, 0);
    EXPECT_EQ(view->lvPlaying->transform.localScale, Vector3::One());
    EXPECT_TRUE(Shown(view->mode3View));
    // Nothing is collected yet, so the hero has no growth. The sizes in BoardArmyTest fit 0.3 plus
    // 0.2 times the share collected: 6 of 8 gives 0.45 and the whole board 0.5.
    EXPECT_FLOAT_EQ(HeroScale(), 0.3f);
    EXPECT_EQ(view->user->transform().Position(), view->posUser->transform.Position());
    EXPECT_EQ(view->boss->transform().Position(), view->posBoss->transform.Position());
    EXPECT_EQ(sound->CurrentMusic(), 1);
    EXPECT_FLOAT_EQ(view->progressUser->fillAmount, 0);
    // The decoration button hides its number and shows its picture; army buttons show their figure.
    EXPECT_FALSE(Button(2).gameObject->Child(2)->activeSelf());
    EXPECT_TRUE(Button(2).decorObj->gameObject->activeSelf());
    EXPECT_FALSE(Button(2).userObj->activeSelf());
    EXPECT_TRUE(Button(0).userObj->activeSelf());
    EXPECT_FLOAT_EQ(Button(0).userObj->transform.localScale.x, 0.3f);
    EXPECT_EQ(Button(1).txtArmy->text, "4");
    EXPECT_EQ(Button(0).imgBtn->sprite, Button(0).spriteStart);
    EXPECT_EQ(Button(1).imgBtn->sprite, Button(1).spriteNone);
}

// Each number stands on its own plate, drawn over the trail, at a size the smallest phone shows at 14 px; a
// button that takes army away has a red plate, so it still reads as one once taken and gold.
TEST_F(BoardLoadTest, NumbersStandOnPlatesOverTheTrailAndATakerKeepsItsRedPlate) {
    // The taker's -2 is allowed because the board still adds up to 6.
    WriteBoard(22, 4, {Army(0, 0, 3, true), Army(100, 0, -2), Army(200, 0, 5)});
    Play(22);
    Press(0);
    Enter(1);
    Enter(2);
    Frames(2);
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        BoardButton& button = Button(i);
        GameObject* plate = button.txtArmy->gameObject->Parent();
        ASSERT_TRUE(plate);
        auto* face = plate->GetComponent<Image>();
        ASSERT_TRUE(face);
        EXPECT_EQ(face->sprite, "number_box");
        // With these factors the font size must be at least 42 / 0.73, about 57.5.
        EXPECT_GE(button.txtArmy->fontSize * 640.0f / 1920.0f * 0.73f, 14.0f) << "digit height at 360x800";
        // Every trail bar of the button is drawn before the plate, so under it.
        int plateAt = -1;
        // Children are walked in drawing order. plateAt stays -1 until the plate is met, so a
        // trail bar found after that point fails.
        for (int c = 0; c < button.gameObject->ChildCount(); ++c) {
            if (button.gameObject->Child(c) == plate) {
                plateAt = c;
            } else if (button.gameObject->Child(c)->name == "TrailBar") {
                EXPECT_EQ(plateAt, -1) << "a trail bar after the plate would cross the digits";
            }
        }
        EXPECT_EQ(button.imgBtn->sprite, button.spriteTouch) << "taken";
    }
    // Loose bounds on red and green accept any clearly red shade, while the giving button's plate
    // must be exactly white, which leaves its sprite untinted.
    EXPECT_GT(Button(1).txtArmy->gameObject->Parent()->GetComponent<Image>()->color.r, 0.6f);
    EXPECT_LT(Button(1).txtArmy->gameObject->Parent()->GetComponent<Image>()->color.g, 0.4f);
    EXPECT_EQ(Button(0).txtArmy->gameObject->Parent()->GetComponent<Image>()->color, Color::White());
}

TEST_F(BoardLoadTest, ALevelWithoutAUsableBoardShowsNone) {
    WriteBoard(22, 4, {Army(0, 0, 3, true), Army(100, 0, 4)});
    // Level 23 gets no board from this test, so the loop below covers both a level with no file
    // written and one whose file is refused.
    WriteBoard(24, 4, {Army(0, 0, 0, true)});  // nothing to collect
    Play(22);
    ASSERT_TRUE(view->lvPlaying);
    // A second handle to the first board, since the view drops its own. It turns false only when
    // the object is really destroyed, not merely let go.
    Ref<GameObject> old = view->lvPlaying;
    for (int level : {23, 24}) {
        SCOPED_TRACE(level);
        gm->LoadLevel(level);
        // Destroys wait for the end of a frame, so the old board can't be checked straight after
        // the load.
        Frames(2);
        EXPECT_FALSE(view->lvPlaying);
        EXPECT_FALSE(old);
        EXPECT_EQ(BoardButtonGroup::Ins, nullptr);
    }
    // A refused level must not leave the view stuck: a good board loads again afterwards.
    gm->LoadLevel(22);
    Frames(1);
    EXPECT_TRUE(view->lvPlaying);
}

}  // namespace
}  // namespace zx::boardtest
