// The scene renderer's world pieces: sprites, lines, world labels, bursts and skeletons, each as pictures.
#include "platform/sdl/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleBurst.h"
#include "engine/anim/Skeleton.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"
#include "engine/scene/Time.h"

namespace zx::sdl {
namespace {

// DejaVu's line advance is about 1.16 em; labels given a line height use this to pick the font size.
constexpr float kLineToEm = 1.16f;

}  // namespace

// The order, clockwise from the top left with y up, is what callers pair with texture coordinates,
// and what lets them read the width from corners 0 and 1 and the height from 0 and 3.
std::array<Vector2, 4> RectCorners(const Affine& toPixels, Vector2 center, Vector2 size) {
    float hw = size.x / 2, hh = size.y / 2;
    return {toPixels.Apply({center.x - hw, center.y + hh}), toPixels.Apply({center.x + hw, center.y + hh}),
            toPixels.Apply({center.x + hw, center.y - hh}), toPixels.Apply({center.x - hw, center.y - hh})};
}

// Pushes the colour toward magenta while keeping a trace of the tint: white becomes (1, 0.45, 1)
// at 0.8 alpha.
void SceneRenderer::Placeholder(const std::array<Vector2, 4>& corners, Color color) {
    Color tint{(color.r + 1) / 2, color.g * 0.45f, (color.b + 1) / 2, color.a * 0.8f};
    out_->Quad(nullptr, corners, tint);
}

// The art is requested at the size the whole picture would have on screen, even when uv shows only
// part of it.
void SceneRenderer::Picture(const std::string& sprite, const std::array<Vector2, 4>& corners, Color color,
                            std::array<float, 4> uv) {
    if (sprite.empty()) {
        out_->Quad(nullptr, corners, color, uv);
        return;
    }
    const ArtLibrary::Info& info = art_.Describe(sprite);
    if (!info.found) {
        Placeholder(corners, color);
        return;
    }
    // A quarter fill 25 pixels wide has a span of 0.25, so the full picture counts as 100 wide.
    // The floor keeps a sliver from dividing by nearly zero and asking for a giant texture.
    float spanU = std::max(0.01f, uv[2] - uv[0]), spanV = std::max(0.01f, uv[3] - uv[1]);
    float across = Vector2::Distance(corners[0], corners[1]) / spanU;
    float down = Vector2::Distance(corners[0], corners[3]) / spanV;
    // The more demanding axis decides: 64x32 art over 128x96 pixels needs 2 and 3, so it is
    // requested with a longer side of 192.
    float scale = std::max(across / info.width, down / info.height);
    const ArtLibrary::Texture* texture = art_.Get(sprite, scale * std::max(info.width, info.height));
    if (!texture) {
        // While deferring, missing art leaves a gap instead of a placeholder.
        if (!art_.Deferring()) {
            Placeholder(corners, color);
        }
        return;
    }
    out_->Quad(texture->texture, corners, color, uv);
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite, const Affine& toPixels) {
    // A sprite renderer with no picture shows nothing (unlike an interface image, which is a plain box).
    if (sprite.sprite.empty()) {
        return;
    }
    // The mirror applies in the sprite's own space before placement, and the rectangle is centred
    // there, so the picture flips without moving.
    Affine placed = sprite.flipX ? toPixels * Affine::Scale(-1, 1) : toPixels;
    Picture(sprite.sprite, RectCorners(placed, {0, 0}, sprite.size), sprite.color);
}

// The width is scaled by the surrounding space in both cases, so scaling the object moves its
// local points apart without thickening the line.
void SceneRenderer::DrawLine(const LineRenderer& line, const Affine& toPixels, const Affine& spaceToPixels) {
    const Affine& placed = line.useWorldSpace ? spaceToPixels : toPixels;
    std::vector<Vector2> points;
    points.reserve(line.positions.size());
    for (const Vector3& p : line.positions) {
        points.push_back(placed.Apply(p.XY()));
    }
    out_->Polyline(points, line.width * spaceToPixels.ScaleX(), line.color);
}

void SceneRenderer::DrawLabel(const TextMesh& label, const Affine& toPixels) {
    // characterSize is a line height, so it is divided down to a font size: a line of 58 pixels
    // gives a font of 50.
    float fontPixels = label.characterSize * toPixels.ScaleY() / kLineToEm;
    // The box width of 0 has no effect, as centred labels do not use it.
    Label(label.text, fontPixels, label.outline, label.color, toPixels, {0, 0}, TextPainter::Align::Center,
          0);
}

void SceneRenderer::DrawBurst(const ParticleBurst& burst, const Affine& toPixels) {
    // The lifetime is a divisor below, so zero has to stop here.
    if (!burst.IsPlaying() || burst.lifetime <= 0) {
        return;
    }
    // If there is no sprite name and no dot either, the particles fall through to Picture, which
    // draws plain boxes.
    SDL_Texture* dot = burst.sprite.empty() ? painter_.DotTexture() : nullptr;
    const auto& particles = burst.Particles();
    for (size_t i = 0; i < particles.size(); ++i) {
        const auto& p = particles[i];
        float t = p.age / burst.lifetime;
        if (t >= 1) {
            continue;
        }
        Color color = burst.color;
        // Full strength until 60% of the lifetime, then a linear fade: at t = 0.8 the factor is
        // 0.5.
        color.a *= std::min(1.0f, (1 - t) * 2.5f);
        // Shrinks steadily toward 65% of the starting size.
        float side = burst.size * (1 - 0.35f * t);
        // Even and odd particles turn in opposite directions; the plain dot is not turned.
        float spin = burst.sprite.empty() ? 0.0f : (i % 2 ? 1.0f : -1.0f) * t * 240;
        Affine at = toPixels * Affine::Translate(p.position) * Affine::Rotate(spin);
        auto corners = RectCorners(at, {0, 0}, {side, side});
        if (dot) {
            out_->Quad(dot, corners, color);
        } else {
            Picture(burst.sprite, corners, color);
        }
    }
}

void SceneRenderer::DrawSkeleton(const SkeletonAnimation& skeleton, const Affine& toPixels) {
    const SkeletonData* data = skeleton.Data();
    if (!data) {
        // A unit box standing on the object's origin, the same one InCullArea tests when there is
        // no data.
        Placeholder(RectCorners(toPixels, {0, 0.5f}, {1, 1}), Color::White());
        return;
    }
    const auto& bones = skeleton.WorldMatrices();
    const auto& slots = skeleton.SlotPoses();
    // Slots are drawn in list order, later ones on top. Both lists are bounded because poses and
    // data are separate arrays.
    for (size_t i = 0; i < data->slots.size() && i < slots.size(); ++i) {
        const SlotData& slot = data->slots[i];
        // InCullArea skips slots by the same test; the two must agree or a visible slot could be
        // culled.
        if (slots[i].sprite.empty() || slot.bone < 0 || size_t(slot.bone) >= bones.size()) {
            continue;
        }
        const BoneWorld& bone = bones[slot.bone];
        // The slot's offset and size are in bone space, so the bone's matrix applies first and the
        // object's placement after it.
        Affine placed = toPixels * Affine{bone.a, bone.b, bone.c, bone.d, bone.x, bone.y};
        Picture(slots[i].sprite, RectCorners(placed, slot.offset, slot.size), slots[i].color);
    }
    PrepareSlotSprites(*data, bones, toPixels);
}

// Asks for art ahead of time so that a slot changing its sprite is less likely to find it missing.
// The data's address shifts the frame on which this runs, which tends to spread different
// skeletons out, while those sharing the same data run on the same frame.
void SceneRenderer::PrepareSlotSprites(const SkeletonData& data, const std::vector<BoneWorld>& bones,
                                       const Affine& toPixels) {
    // Once every half second or so per skeleton is enough: a picture takes a few frames to make.
    if ((Time::frameCount + int64_t(reinterpret_cast<uintptr_t>(&data) >> 4)) % 32 != 0) {
        return;
    }
    // Covers every animation, not just the one playing, since a switch could need its pictures at
    // once.
    for (const auto& [name, animation] : data.animations) {
        for (const auto& [index, timeline] : animation.slotKeys) {
            if (index < 0 || size_t(index) >= data.slots.size() || timeline.sprite.empty()) {
                continue;
            }
            const SlotData& slot = data.slots[index];
            if (slot.bone < 0 || size_t(slot.bone) >= bones.size()) {
                continue;
            }
            const BoneWorld& bone = bones[slot.bone];
            Affine placed = toPixels * Affine{bone.a, bone.b, bone.c, bone.d, bone.x, bone.y};
            // Uses the bone's pose in this frame, so the size requested follows the current scale
            // of both bone and object.
            float pixels = std::max(slot.size.x * placed.ScaleX(), slot.size.y * placed.ScaleY());
            for (const SpriteKey& key : timeline.sprite) {
                if (!key.sprite.empty()) {
                    art_.Prepare(key.sprite, pixels);
                }
            }
        }
    }
}

}  // namespace zx::sdl
