// The boards shipped in data/Mode3: one for every board level, each loadable and each winnable, and the
// first one fit for the tutorial hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/RunZorvex.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardFile.h"
#include "game/board/BoardFixture.h"
#include "game/progress/GameManager.h"

namespace zx {
namespace {

std::optional<BoardData> ReadShipped(int level) {
    std::string file = std::string(ZORVEX_SOURCE_DIR) + "/data/Mode3/" + std::to_string(level) + ".json";
    nlohmann::json document = nlohmann::json::parse(test::ReadFile(file), nullptr, false);
    return BoardFile::Parse(document, file, level == 21);
}

// The best army a committed path (two buttons or more) can reach, searching at most `budget` steps; the
// search stops early once a path beats `beat`.
int BestArmy(const BoardData& board, int beat, long budget) {
    size_t n = board.buttons.size();
    std::vector<std::vector<size_t>> next(n);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (i != j && board.buttons[j].type == TypeBtn::User &&
                BoardButton::AreNeighbours(board.buttons[i].pos, board.buttons[j].pos)) {
                next[i].push_back(j);
            }
        }
    }
    int best = INT_MIN;
    std::vector<bool> used(n);
    std::function<void(size_t, int, int)> walk = [&](size_t at, int army, int length) {
        if (--budget < 0 || best > beat) {
            return;
        }
        if (length >= 2) {
            best = std::max(best, army);
        }
        for (size_t j : next[at]) {
            if (!used[j]) {
                used[j] = true;
                walk(j, army + board.buttons[j].numArmy, length + 1);
                used[j] = false;
            }
        }
    };
    for (size_t s = 0; s < n; ++s) {
        if (board.buttons[s].isStart && board.buttons[s].type == TypeBtn::User) {
            used[s] = true;
            walk(s, board.buttons[s].numArmy, 1);
            used[s] = false;
        }
    }
    return best;
}

TEST(ShippedBoards, EveryBoardLevelHasAWinnableBoard) {
    for (int level = 21; level <= 60; ++level) {
        if (!GameManager::IsBoardLevel(level)) {
            continue;
        }
        SCOPED_TRACE(level);
        std::optional<BoardData> board = ReadShipped(level);
        ASSERT_TRUE(board);
        EXPECT_GT(BestArmy(*board, board->armyBoss, 5'000'000), board->armyBoss);
    }
}

TEST(ShippedBoards, BoardsGrowAndTheFirstShowsTheDragInOneLine) {
    std::optional<BoardData> first = ReadShipped(21);
    std::optional<BoardData> last = ReadShipped(60);
    ASSERT_TRUE(first && last);
    EXPECT_GT(last->buttons.size(), first->buttons.size());
    // The hand moves from entry 0 through entry 1 to entry 2 and starts where a press may start.
    EXPECT_TRUE(first->buttons[0].isStart);
    EXPECT_TRUE(BoardButton::AreNeighbours(first->buttons[0].pos, first->buttons[1].pos));
    EXPECT_TRUE(BoardButton::AreNeighbours(first->buttons[1].pos, first->buttons[2].pos));
}

class ShippedBoardLayout : public boardtest::BoardTest {};

// With the gameplay screen over it, a finger on any button of any board reaches that button.
TEST_F(ShippedBoardLayout, EveryButtonCanBeReachedOnTheGameplayScreen) {
    SetDataRoot("");
    Resources::ClearCache();
    for (int level = 21; level <= 60; ++level) {
        if (!GameManager::IsBoardLevel(level)) {
            continue;
        }
        SCOPED_TRACE(level);
        Play(level);
        ASSERT_NE(Group(), nullptr);
        for (size_t i = 0; i < Group()->buttons.size(); ++i) {
            Vector2 centre = Button(int(i)).imgBtn->CanvasCenter();
            EXPECT_EQ(engine->GetEventSystem().HandlerAt(centre), Button(int(i)).gameObject)
                << "button " << i;
        }
    }
}

}  // namespace
}  // namespace zx
