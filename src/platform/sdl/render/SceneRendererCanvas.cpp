// The scene renderer's interface pass: canvases drawn parent before children, images, nine-slices, radial
// fills and text.
#include "platform/sdl/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/canvas/UI.h"
#include "engine/scene/GameObject.h"

namespace zx::sdl {
namespace {

// Draws canvas objects by walking their tree and turning each enabled component into quads or
// triangles sent through out_. Transforms accumulate on the way down, so the leaf methods work in
// local units, centred on the origin with y up, and convert to pixels last. Images split by type
// into a whole picture, a nine-slice grid, or a partial fill cut from a side or swept around the
// centre. Text is measured first, shrunk if one line is too wide, then drawn from a texture
// rasterized at a nearby size and stretched to the exact one.
constexpr float kPi = 3.14159265358979f;
// Never shrink an overflowing single line below this share of its size: past it the box is simply too small.
constexpr float kMinShrink = 0.6f;
const Color kOutline{0.13f, 0.09f, 0.22f, 1};

// Steady sizes render exactly; sizes that keep changing (a scale tween) snap to steps of about 9%
// so they reuse a few textures instead of making one per frame.
float RasterFontPixels(float wanted) {
    // Written as a negation so that NaN also ends here; 0 tells callers there is nothing to draw.
    if (!(wanted >= 1)) {
        return 0;
    }
    float whole = std::round(wanted);
    // Up to 16 pixels each whole size is kept, since the steps above that would be too coarse for
    // small text. A size within 0.05 of a whole number counts as steady, so 20.02 gives 20.
    if (wanted <= 16 || std::abs(wanted - whole) < 0.05f) {
        return whole;
    }
    // Eight steps to each doubling: 20.3 has a log2 of about 4.34, which snaps to 4.375, or 20.75,
    // and rounds to 21.
    return std::round(std::exp2(std::round(std::log2(wanted) * 8) / 8));
}

TextPainter::Align ToAlign(Text::Align align) {
    switch (align) {
        case Text::Align::Left:
            return TextPainter::Align::Left;
        case Text::Align::Right:
            return TextPainter::Align::Right;
        case Text::Align::Center:
            break;
    }
    return TextPainter::Align::Center;
}

}  // namespace

// An inactive object hides its whole subtree, while a disabled component hides only itself.
// canvasToPixels goes down unchanged, because lines given in canvas space must not pick up the
// transforms of the objects above them.
void SceneRenderer::DrawCanvasTree(const GameObject& object, const Affine& toPixels,
                                   const Affine& canvasToPixels) {
    if (!object.activeSelf()) {
        return;
    }
    for (const auto& owned : object.Components()) {
        const Behaviour* c = owned.get();
        if (!c->enabled()) {
            continue;
        }
        // PieceKind needs somewhere to put a sorting order; it is ignored here, as tree order
        // alone decides what covers what.
        int order = 0;
        if (const auto* image = dynamic_cast<const Image*>(c)) {
            DrawImage(*image, toPixels);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(c)) {
            DrawRawImage(*raw, toPixels);
        } else if (const auto* text = dynamic_cast<const zx::Text*>(c)) {
            DrawText(*text, toPixels);
        } else if (auto kind = PieceKind(*c, order)) {
            DrawPiece(*kind, *c, toPixels, canvasToPixels);
        }
    }
    // Children come after the object's own components, so they land on top of them.
    for (const auto& child : object.Children()) {
        DrawCanvasTree(*child, toPixels * LocalOf(*child), canvasToPixels);
    }
}

void SceneRenderer::DrawRawImage(const RawImage& image, const Affine& toPixels) {
    auto corners = RectCorners(toPixels, {0, 0}, image.size);
    // Measured on the transformed corners, so the requested size in pixels includes scale and
    // holds under rotation.
    float across = Vector2::Distance(corners[0], corners[1]),
          down = Vector2::Distance(corners[0], corners[3]);
    if (SDL_Texture* texture = runtime_.Get(image.texture, across, down)) {
        out_->Quad(texture, corners, image.color);
    }
}

void SceneRenderer::DrawImage(const Image& image, const Affine& toPixels) {
    Vector2 size = image.size;
    // With no sprite name info stays null, which skips the aspect and slice branches and leaves a
    // plain tinted box.
    const ArtLibrary::Info* info = image.sprite.empty() ? nullptr : &art_.Describe(image.sprite);
    if (info && info->found && image.preserveAspect) {
        // The smaller ratio fits the whole picture inside the box: 64x64 art in a 100x50 box gets
        // min(1.56, 0.78) and is drawn 50x50.
        float fit = std::min(size.x / info->width, size.y / info->height);
        size = {info->width * fit, info->height * fit};
    }
    if (image.type == Image::Type::Simple) {
        if (info && info->found && info->slice > 0 && !image.preserveAspect) {
            NineSlice(image.sprite, *info, toPixels, size, image.color);
        } else {
            Picture(image.sprite, RectCorners(toPixels, {0, 0}, size), image.color);
        }
        return;
    }
    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) {
        return;
    }
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            // The left edge stays put as the fill grows. At width 100 and amount 0.25 the centre
            // is -37.5 and the width 25, so it spans -50 to -25 and shows the left quarter of the
            // art unsquashed.
            Picture(image.sprite,
                    RectCorners(toPixels, {-size.x / 2 * (1 - amount), 0}, {size.x * amount, size.y}),
                    image.color, {0, 0, amount, 1});
            break;
        case Image::FillMethod::Vertical:
            // Fills upward from the bottom edge. Texture v runs downward, so the lowest share of
            // the art is the range from 1 - amount to 1.
            Picture(image.sprite,
                    RectCorners(toPixels, {0, -size.y / 2 * (1 - amount)}, {size.x, size.y * amount}),
                    image.color, {0, 1 - amount, 1, 1});
            break;
        case Image::FillMethod::Radial360:
            RadialFill(image.sprite, toPixels, size, amount, image.color);
            break;
    }
}

// Corners keep their proportions, edges stretch along one axis and the middle along both.
// info.slice must be above zero, which DrawImage checks, because it is a divisor here.
void SceneRenderer::NineSlice(const std::string& sprite, const ArtLibrary::Info& info, const Affine& toPixels,
                              Vector2 size, Color color) {
    // Capped at half of each side so that opposite corners meet instead of overlapping: a slice of
    // 20 in a 100x30 box becomes 15.
    float border = std::min({info.slice, size.x / 2, size.y / 2});
    float pixelsPerUnit = std::max(toPixels.ScaleX(), toPixels.ScaleY());
    // Pixels per unit of art inside the border. With 2 pixels per unit and a slice of 20 cut to 15
    // this is 1.5, so art 64 wide and high is requested at 96 pixels.
    float artToPixels = pixelsPerUnit * border / info.slice;
    const ArtLibrary::Texture* texture = art_.Get(sprite, artToPixels * std::max(info.width, info.height));
    if (!texture) {
        // While the library is deferring, a picture not ready yet leaves a gap rather than a
        // placeholder.
        if (!art_.Deferring()) {
            Placeholder(RectCorners(toPixels, {0, 0}, size), color);
        }
        return;
    }
    float hw = size.x / 2, hh = size.y / 2;
    const float xs[4] = {-hw, -hw + border, hw - border, hw};
    // Runs from top to bottom to match vs, so row j of the grid takes row j of the texture.
    const float ys[4] = {hh, hh - border, -hh + border, -hh};
    const float us[4] = {0, info.slice / info.width, 1 - info.slice / info.width, 1};
    const float vs[4] = {0, info.slice / info.height, 1 - info.slice / info.height, 1};
    // Snapping the grid to whole pixels keeps the nine pieces from leaving hairline gaps.
    bool snap = AxisAligned(toPixels);
    // Neighbouring pieces ask for the same grid point and so get the same rounded pixel. Under
    // rotation rounding would bend the edges, so points stay as they are.
    auto at = [&](int i, int j) {
        Vector2 p = toPixels.Apply({xs[i], ys[j]});
        return snap ? Vector2{std::round(p.x), std::round(p.y)} : p;
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Strips the border cap has squeezed to nothing are skipped; in the 100x30 case the
            // middle row goes and six pieces remain.
            if (xs[i + 1] - xs[i] < 1e-3f || ys[j] - ys[j + 1] < 1e-3f) {
                continue;
            }
            out_->Quad(texture->texture, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}, color,
                       {us[i], vs[j], us[i + 1], vs[j + 1]});
        }
    }
}

void SceneRenderer::RadialFill(const std::string& sprite, const Affine& toPixels, Vector2 size, float amount,
                               Color color) {
    // Stays null for an empty sprite name, and the fan is then drawn in the flat tint.
    SDL_Texture* texture = nullptr;
    if (!sprite.empty()) {
        const ArtLibrary::Info& info = art_.Describe(sprite);
        float pixels = std::max(size.x * toPixels.ScaleX(), size.y * toPixels.ScaleY());
        const ArtLibrary::Texture* found = info.found ? art_.Get(sprite, pixels) : nullptr;
        if (!found) {
            // Art that does not exist gets its placeholder even while deferring, since waiting
            // would not bring it.
            if (!art_.Deferring() || !info.found) {
                Placeholder(RectCorners(toPixels, {0, 0}, size), color);
            }
            return;
        }
        texture = found->texture;
    }
    // A fan from the centre, clockwise from the top; the rectangle's corners are rays of their own
    // so the edge stays straight.
    float hw = size.x / 2, hh = size.y / 2;
    float end = amount * 2 * kPi;
    // The angle from straight up to the top right corner, pi/4 for a square; the other three
    // corners follow by symmetry.
    float corner = std::atan2(hw, hh);
    std::vector<float> angles;
    for (int i = 0; i <= 48; ++i) {
        angles.push_back(end * float(i) / 48);
    }
    // Only corners inside the sweep count: half of a square adds pi/4 and 3pi/4 to the 49 even
    // rays.
    for (float c : {corner, kPi - corner, kPi + corner, 2 * kPi - corner}) {
        if (c < end) {
            angles.push_back(c);
        }
    }
    // Each triangle joins two neighbouring rays, so the added corners must be in angular order.
    std::sort(angles.begin(), angles.end());
    SDL_Color tint = ToSdl(color);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    auto vertex = [&](Vector2 local) {
        Vector2 p = toPixels.Apply(local);
        // SDL refuses texture coordinates a rounding error outside [0, 1].
        float u = std::clamp(hw > 0 ? (local.x + hw) / (2 * hw) : 0.5f, 0.0f, 1.0f);
        float v = std::clamp(hh > 0 ? (hh - local.y) / (2 * hh) : 0.5f, 0.0f, 1.0f);
        vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, tint, SDL_FPoint{u, v}});
    };
    vertex({0, 0});
    for (float angle : angles) {
        // Sine for x and cosine for y put angle zero at the top and make it grow clockwise.
        float sx = std::sin(angle), sy = std::cos(angle);
        // Distance to the first side the ray meets; the huge value stands in for sides it runs
        // parallel to. With half sizes of 10, a ray at 45 degrees reaches 14.14 and lands on (10,
        // 10).
        float reach = std::min(std::abs(sx) > 1e-6f ? hw / std::abs(sx) : 1e9f,
                               std::abs(sy) > 1e-6f ? hh / std::abs(sy) : 1e9f);
        vertex({sx * reach, sy * reach});
    }
    // Vertex 0 is the centre, shared by all the triangles.
    for (int i = 1; i + 1 < int(vertices.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    out_->Triangles(texture, vertices, indices);
}

void SceneRenderer::DrawText(const zx::Text& text, const Affine& toPixels) {
    float fontPixels = text.fontSize * toPixels.ScaleY();
    float boxPixels = text.size.x * toPixels.ScaleX();
    if (text.text.find('\n') == std::string::npos && boxPixels > 0) {
        float raster = RasterFontPixels(fontPixels);
        const TextPainter::Label* label =
            raster > 0 ? text_.Get(text.text, int(raster), text.outline, ToAlign(text.alignment)) : nullptr;
        // The texture may be of a stepped size, so its width is scaled back to the size wanted
        // before it is compared with the box.
        float drawn = label ? label->width * fontPixels / raster : 0;
        if (drawn > boxPixels) {
            // A line of 125 pixels in a box of 100 is scaled by 0.8; one of 250 stops at 0.6 and
            // still overflows.
            fontPixels *= std::max(kMinShrink, boxPixels / drawn);
        }
    }
    Label(text.text, fontPixels, text.outline, text.color, toPixels, {0, 0}, ToAlign(text.alignment),
          text.size.x);
}

void SceneRenderer::Label(const std::string& text, float fontPixels, bool outline, Color color,
                          const Affine& toPixels, Vector2 anchor, TextPainter::Align align, float boxWidth) {
    float raster = RasterFontPixels(fontPixels);
    float sx = toPixels.ScaleX(), sy = toPixels.ScaleY();
    // The scales are divisors below, so a collapsed transform has to leave here.
    if (raster < 1 || sx <= 0 || sy <= 0 || color.a <= 0) {
        return;
    }
    const TextPainter::Label* label = text_.Get(text, int(raster), outline, align);
    if (!label) {
        return;
    }
    float k = fontPixels / raster;
    // RectCorners applies toPixels again, so the size in pixels is first divided back into local
    // units.
    Vector2 size{label->width * k / sx, label->height * k / sy};
    Vector2 center = anchor;
    if (align == TextPainter::Align::Left) {
        // Lines the label up with the box's left edge: in a box of 200 a label of 80 is centred at
        // -60 and spans -100 to -20.
        center.x = anchor.x - boxWidth / 2 + size.x / 2;
    } else if (align == TextPainter::Align::Right) {
        center.x = anchor.x + boxWidth / 2 - size.x / 2;
    }
    if (label->outlineTexture) {
        // The outline sticks out on both sides, hence twice its width, stretched by the same k as
        // the fill. It is drawn first so that the fill covers its middle.
        float grow = 2.0f * label->outline * k;
        Color dark = kOutline;
        // The outline fades together with the text.
        dark.a = color.a;
        out_->Quad(label->outlineTexture,
                   RectCorners(toPixels, center, {size.x + grow / sx, size.y + grow / sy}), dark);
    }
    out_->Quad(label->fill, RectCorners(toPixels, center, size), color);
}

}  // namespace zx::sdl
