/*
 * Builds interface elements from small helpers: each starts as a named object placed relative to
 * its parent and then gets an image or text component. Icons, buttons, backdrops and pills are put
 * together from those pieces, and the returned pointers let the caller change them later. A
 * backdrop also carries a component that copies its look to side images every frame, so a change
 * need only touch the centre image.
 */
#include "app/ScreensWidgets.h"

#include <vector>

#include "engine/scene/Engine.h"

namespace zx::screens {
namespace {

// With the icon centred at x = -360 / 2 + 40 = -140, its 96-unit box spans -188 to -92 and stands
// 8 units out past the pill's left edge at -180.
constexpr Vector2 kPillSize{360, 104};
constexpr Vector2 kPillIconSize{96, 96};

}  // namespace

GameObject* Node(GameObject* parent, const std::string& name, Vector2 position) {
    GameObject* object = NewObject(name, parent);
    object->transform.localPosition = position;
    return object;
}

Image* AddImage(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                const std::string& sprite, Color color) {
    auto* image = Node(parent, name, position)->AddComponent<Image>();
    image->size = size;
    image->sprite = sprite;
    image->color = color;
    return image;
}

Image* AddIcon(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
               const std::string& sprite, Color color) {
    Image* icon = AddImage(parent, name, position, size, sprite, color);
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    return icon;
}

Text* AddText(GameObject* parent, const std::string& name, Vector2 position, const std::string& text,
              float fontSize, Color color, bool outline) {
    auto* label = Node(parent, name, position)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->outline = outline;
    // The box comes from the font size, not the text: size 56 gives 672 by 78.4, however long the
    // string is.
    label->size = {fontSize * 12, fontSize * 1.4f};
    return label;
}

GameObject* AddButton(GameObject* parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& sprite, Color color, std::function<void()> handler) {
    Image* face = AddImage(parent, name, position, size, sprite, color);
    auto* button = face->gameObject->AddComponent<Button>();
    button->onClick.Subscribe(std::move(handler));
    return face->gameObject;
}

namespace {

// Copies of a screen's backdrop beside it, for windows wider than the 9:16 frame; they take its colour and
// its fades every frame, and its touch rule.
class CanvasBackdropWings : public Behaviour {
  public:
    Ref<Image> centre;
    std::vector<Ref<Image>> wings;

    void Update() override {
        const Image* from = centre.Get();
        if (!from) {
            return;
        }
        for (const Ref<Image>& wing : wings) {
            if (Image* to = wing.Get()) {
                // Only these three are copied; a new size on the centre image does not reach the
                // wings.
                to->color = from->color;
                to->raycastTarget = from->raycastTarget;
                to->sprite = from->sprite;
            }
        }
    }
};

// Two a side make five tiles in a row, enough for a window up to 45:16 when the 9:16 frame takes
// its full height.
constexpr int kWingsPerSide = 2;

}  // namespace

Image* AddBackdrop(GameObject* parent, const std::string& name, const std::string& sprite, Color color) {
    Image* centre = AddImage(parent, name, {0, 0}, {kCanvasWidth, kCanvasHeight}, sprite, color);
    auto* wings = centre->gameObject->AddComponent<CanvasBackdropWings>();
    wings->centre = centre;
    for (int k = 1; k <= kWingsPerSide; ++k) {
        for (int side : {-1, 1}) {
            // The offsets are -1, 1, -2 and 2 canvas widths, named Wing-1, Wing1, Wing-2 and
            // Wing2; as children of the centre image they follow its position.
            Image* wing =
                AddImage(centre->gameObject, "Wing" + std::to_string(side * k),
                         {float(side * k) * kCanvasWidth, 0}, {kCanvasWidth, kCanvasHeight}, sprite, color);
            wings->wings.emplace_back(wing);
        }
    }
    return centre;
}

Pill AddCoinPill(GameObject* parent, const std::string& name, Vector2 position) {
    Image* back = AddImage(parent, name, position, kPillSize, "panel", palette::kNavyGlass);
    back->raycastTarget = false;
    AddIcon(back->gameObject, "Coin", {-kPillSize.x / 2 + 40, 0}, kPillIconSize, "coin", palette::kGold);
    // The extra label stays null here, so code that handles both kinds of pill must check it.
    Pill pill;
    pill.value = AddText(back->gameObject, "Value", {30, 0}, "0", 56, palette::kGold);
    return pill;
}

Pill AddLivesPill(GameObject* parent, const std::string& name, Vector2 position) {
    Image* back = AddImage(parent, name, position, kPillSize, "panel", palette::kNavyGlass);
    back->raycastTarget = false;
    float iconX = -kPillSize.x / 2 + 40;
    AddIcon(back->gameObject, "Heart", {iconX, 0}, kPillIconSize, "heart", palette::kHeart);
    Pill pill;
    // The count shares the heart's x, so it sits on the icon rather than beside it.
    pill.value = AddText(back->gameObject, "Count", {iconX, 2}, "5", 46, palette::kWhite);
    pill.extra = AddText(back->gameObject, "Timer", {50, 0}, "Lives", 44, palette::kWhite);
    return pill;
}

}  // namespace zx::screens
