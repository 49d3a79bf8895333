#include "game/board/BoardFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "core/Log.h"
#include "core/json/JsonReader.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"
#include "game/board/BoardTrail.h"

namespace zx {
namespace {

constexpr const char* kPrefix = "Mode3/";
constexpr Vector2 kButtonSize{92, 92};
constexpr Vector2 kDecorSize{80, 80};
constexpr Vector2 kFigureSize{150, 150};  // shown at the figure's 0.3 scale
constexpr Vector2 kFigureAt{0, 20};
// The number sits on its own plate over the face and the trail, big enough to read on a small phone: 58
// canvas units is about 14 px of digit height in a 640 px tall frame (a 360 x 800 window).
constexpr Vector2 kNumberAt{0, -20};
constexpr Vector2 kPlateSize{92, 56};
constexpr float kNumberFont = 58;
// A button that takes army away keeps saying so once taken: its plate is red.
constexpr Color kTakesArmyPlate{0.85f, 0.2f, 0.2f, 1};
constexpr Vector2 kHandSize{130, 130};
constexpr float kBackgroundMargin = 40;
constexpr Color kBackgroundColor{1, 1, 1, 0.85f};

using Reader = ::zx::json::JsonReader;

// Reads one button; a fault is kept in the reader.
void ParseButton(const Reader& entry, BoardButtonData& button) {
    if (!entry.ObjectWith({"pos", "type", "isStart", "numArmy"})) {
        return;
    }
    // [x, y] from the board's centre
    std::optional<Reader> pos = entry.Field("pos");
    // Exactly two numbers are accepted, each within kMaxOffset of the centre on either side.
    auto xy = pos ? pos->AsNumbers(2, 2, -BoardFile::kMaxOffset, BoardFile::kMaxOffset) : std::nullopt;
    if (!xy) {
        return;
    }
    button.pos = {float((*xy)[0]), float((*xy)[1])};
    std::optional<std::string> type = entry.String("type");
    if (!type) {
        return;
    }
    if (*type != "User" && *type != "Decor") {
        entry.Field("type")->Fail("must be \"User\" or \"Decor\"");
        return;
    }
    button.type = *type == "User" ? TypeBtn::User : TypeBtn::Decor;
    button.isStart = entry.BoolOr("isStart", false);
    // Decoration may leave the number out and gets 0 below; an army button must state it, even
    // when it is 0.
    if (!entry.Has("numArmy") && button.type == TypeBtn::User) {
        entry.Fail("is an army button without \"numArmy\"");
        return;
    }
    button.numArmy = entry.IntOr("numArmy", 0);
}

// Checks the board as a whole once every button is sound; an empty string when it is playable.
std::string CheckBoard(const BoardData& board, bool tutorialBoard) {
    if (tutorialBoard && board.buttons.size() < BoardFile::kTutorialButtons) {
        return "the tutorial board needs at least 3 buttons, it has " + std::to_string(board.buttons.size());
    }
    int64_t total = 0;
    int64_t magnitude = 0;
    bool startable = false;
    for (const BoardButtonData& button : board.buttons) {
        // Decoration takes no part in the sums, and its start flag does not make a board
        // startable.
        if (button.type != TypeBtn::User) {
            continue;
        }
        total += button.numArmy;
        // Widened before llabs, since the magnitude of INT_MIN does not fit an int. For 10, -4 and
        // 3 the total is 9 and the magnitude 17, so the army of any path over them lies between
        // -17 and 17.
        magnitude += std::llabs(int64_t(button.numArmy));
        startable = startable || button.isStart;
    }
    if (total <= 0) {
        return "the army buttons add up to " + std::to_string(total) + "; they must add up to more than 0";
    }
    // Any path's army is a partial sum; bounding the magnitudes keeps every one of them in range.
    if (magnitude > INT_MAX) {
        return "the army numbers are too large to add up";
    }
    if (!startable) {
        return "no army button is a start button";
    }
    return "";
}

GameObject* AddNode(GameObject* parent, const std::string& name, Vector2 at) {
    GameObject* node = NewObject(name, parent);
    node->transform.localPosition = {at.x, at.y, 0};
    return node;
}

Image* AddPicture(GameObject* parent, const std::string& name, Vector2 at, Vector2 size,
                  const std::string& sprite) {
    auto* image = AddNode(parent, name, at)->AddComponent<Image>();
    image->size = size;
    image->sprite = sprite;
    // Pictures made here let the pointer through to what lies beneath; a button's face is created
    // separately in AddButton and keeps the default.
    image->raycastTarget = false;
    return image;
}

void AddBackground(GameObject& root, const BoardData& data) {
    // Needs at least one button, which MakePrefab checks before calling. The box starts at the
    // first button and grows to take in the others.
    float left = data.buttons[0].pos.x, right = left, bottom = data.buttons[0].pos.y, top = bottom;
    for (const BoardButtonData& b : data.buttons) {
        left = std::min(left, b.pos.x);
        right = std::max(right, b.pos.x);
        bottom = std::min(bottom, b.pos.y);
        top = std::max(top, b.pos.y);
    }
    Vector2 centre{(left + right) / 2, (bottom + top) / 2};
    // Positions are button centres, so half a button is added at each side, then the margin.
    // Centres at x -100 and 100 give 200 + 92 + 80 = 372 wide.
    Vector2 size{right - left + kButtonSize.x + 2 * kBackgroundMargin,
                 top - bottom + kButtonSize.y + 2 * kBackgroundMargin};
    AddPicture(&root, "Background", centre, size, "board_background")->color = kBackgroundColor;
}

// Children in the order the button rules rely on: the decoration picture, the soldier figure, then the
// army number on its plate as the third, which decoration buttons hide.
BoardButton* AddButton(GameObject& root, size_t index, const BoardButtonData& data) {
    GameObject* object = AddNode(&root, "Btn" + std::to_string(index), data.pos);
    auto* background = object->AddComponent<Image>();
    background->size = kButtonSize;
    background->sprite = "board_button_user";
    auto* button = object->AddComponent<BoardButton>();
    button->imgBtn = background;
    button->isStart = data.isStart;
    button->numArmy = data.numArmy;
    button->type = data.type;
    button->spriteStart = "board_button_start";
    // A button that takes army away reads as a danger at a glance.
    button->spriteNone = data.numArmy < 0 ? "button_red" : "board_button_user";
    if (data.type == TypeBtn::Decor) {
        // Decoration stands on the board itself, not on the face that playable buttons share.
        background->color.a = 0;
    }
    button->spriteTouch = "button_yellow";
    button->decorObj = AddPicture(object, "Decor", {}, kDecorSize, "");
    button->userObj = AddPicture(object, "User", kFigureAt, kFigureSize, "army_fly")->gameObject;
    Image* plate = AddPicture(object, "NumberPlate", kNumberAt, kPlateSize, "number_box");
    if (data.numArmy < 0) {
        plate->color = kTakesArmyPlate;
    }
    auto* number = AddNode(plate->gameObject, "TxtArmy", {})->AddComponent<Text>();
    number->fontSize = kNumberFont;
    number->outline = true;
    button->txtArmy = number;
    return button;
}

}  // namespace

std::optional<BoardData> BoardFile::Parse(const nlohmann::json& document, const std::string& file,
                                          bool tutorialBoard) {
    Reader root(document);
    BoardData board;
    // Checked before any field is read, so a document that is an array or a plain value gets its
    // own message.
    if (!document.is_object()) {
        root.Fail("a board must be a JSON object");
    } else if (root.ObjectWith({"armyBoss", "buttons"})) {
        board.armyBoss = root.Int("armyBoss").value_or(0);
        std::optional<std::vector<Reader>> buttons =
            root.Ok() ? root.Array("buttons", 1, kMaxButtons) : std::nullopt;
        // Root is asked again before each entry, so reading ends at the first faulty button and
        // the log line names that fault. A button pushed with a fault does no harm, as the board
        // is then dropped below.
        for (size_t i = 0; buttons && i < buttons->size() && root.Ok(); ++i) {
            BoardButtonData button;
            ParseButton((*buttons)[i], button);
            board.buttons.push_back(button);
        }
        if (root.Ok()) {
            if (std::string fault = CheckBoard(board, tutorialBoard); !fault.empty()) {
                root.Fail(fault);
            }
        }
    }
    if (!root.Ok()) {
        Log::Error(file + ": " + root.Fault() + "; the board is not loaded");
        return std::nullopt;
    }
    return board;
}

PrefabRef BoardFile::MakePrefab(const std::string& name, BoardData data) {
    return zx::MakePrefab(name, [data = std::move(data)](GameObject& root) {
        auto* group = root.AddComponent<BoardButtonGroup>();
        group->armyBoss = data.armyBoss;
        group->decor1 = "board_button_decor";
        group->decor2 = "cage";
        if (!data.buttons.empty()) {
            AddBackground(root, data);
        }
        for (size_t i = 0; i < data.buttons.size(); ++i) {
            group->buttons.emplace_back(AddButton(root, i, data.buttons[i]));
        }
        root.AddComponent<BoardTrail>()->group = group;
        Image* hand = AddPicture(&root, "TutMode3", {}, kHandSize, "tutorial_hand");
        hand->color.a = 0;
        group->tutMode3 = hand;
    });
}

PrefabRef BoardFile::Load(const std::string& path, const nlohmann::json& document) {
    std::string file = "data/" + path + ".json";
    std::string_view number = path;
    if (number.starts_with(kPrefix)) {
        number.remove_prefix(std::string_view(kPrefix).size());
    }
    int level = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), level);
    bool tutorial = error == std::errc() && end == number.data() + number.size() &&
                    level == BoardButtonGroup::kTutorialLevel;
    std::optional<BoardData> board = Parse(document, file, tutorial);
    if (!board) {
        return nullptr;
    }
    return MakePrefab("Board" + std::string(number), std::move(*board));
}

}  // namespace zx
