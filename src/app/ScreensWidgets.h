// Small builders for the screens' interface elements: images, labels, buttons and info pills, placed in
// canvas units (centre origin, y up) under a parent.
#pragma once

#include <functional>
#include <string>

#include "core/Math.h"
#include "engine/canvas/UI.h"
#include "engine/scene/GameObject.h"

namespace zx::screens {

// The palette the screens use; also what a missing picture is drawn in.
namespace palette {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kNavy{0.12f, 0.16f, 0.34f, 1};
constexpr Color kNavyGlass{0.1f, 0.14f, 0.3f, 0.8f};
constexpr Color kCream{1, 0.97f, 0.9f, 1};
constexpr Color kGold{1, 0.82f, 0.22f, 1};
constexpr Color kGreen{0.55f, 0.9f, 0.4f, 1};
constexpr Color kBlue{0.45f, 0.72f, 1, 1};
constexpr Color kYellow{1, 0.85f, 0.35f, 1};
constexpr Color kRed{1, 0.45f, 0.42f, 1};
constexpr Color kGrey{0.78f, 0.8f, 0.85f, 1};
constexpr Color kSky{0.8f, 0.9f, 1, 1};
constexpr Color kHeart{1, 0.35f, 0.4f, 1};
constexpr Color kTrack{0.08f, 0.1f, 0.2f, 0.7f};
}  // namespace palette

GameObject* Node(GameObject* parent, const std::string& name, Vector2 position = {});
Image* AddImage(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                const std::string& sprite, Color color = palette::kWhite);
// Decorations that must not catch the pointer meant for the element under them.
Image* AddIcon(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
               const std::string& sprite, Color color = palette::kWhite);
Text* AddText(GameObject* parent, const std::string& name, Vector2 position, const std::string& text,
              float fontSize, Color color = palette::kWhite, bool outline = true);
// A button named after its handler, drawn with `sprite`, calling `handler` when clicked.
GameObject* AddButton(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& sprite, Color color, std::function<void()> handler);
// A full-screen image.
Image* AddBackdrop(GameObject* parent, const std::string& name, const std::string& sprite, Color color);

// A rounded pill with an icon on its left and a label: the coin balance or the lives.
struct Pill {
    Text* value = nullptr;
    Text* extra = nullptr;
};
Pill AddCoinPill(GameObject* parent, const std::string& name, Vector2 position);
Pill AddLivesPill(GameObject* parent, const std::string& name, Vector2 position);

}  // namespace zx::screens
