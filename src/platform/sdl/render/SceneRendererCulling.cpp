// The scene renderer's culling: world pieces wholly outside what the frame (or the still picture made
// for a camera move) can show are left out before they are sorted, hashed or drawn, so a large map costs
// what its visible part does.
#include "platform/sdl/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/LineRenderer.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/TextMesh.h"

namespace zx::sdl {
namespace {

// Filtering and a line's soft edge reach a little past a piece's own outline.
constexpr float kSlackPixels = 3;

// The bounds of points, grown as each is added.
struct Extent {
    float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;

    void Add(Vector2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    void Add(const std::array<Vector2, 4>& corners) {
        for (const Vector2& p : corners) {
            Add(p);
        }
    }
    bool Meets(const StillWorld::Area& area, float grow) const {
        return right + grow >= area.left && left - grow <= area.right && top + grow >= area.bottom &&
               bottom - grow <= area.top;
    }
};

}  // namespace

StillWorld::Area SceneRenderer::ViewOf(Vector3 position, float size, float aspect) {
    return {position.x - size * aspect, position.y - size, position.x + size * aspect, position.y + size};
}

void SceneRenderer::UpdateCullArea(const Camera& camera) {
    float size = camera.orthographicSize;
    culling_ = width_ > 0 && height_ > 0 && size > 0;
    if (!culling_) {
        cullingMove_ = false;
        return;
    }
    float aspect = float(width_) / float(height_);
    StillWorld::Area view = ViewOf(camera.position, size, aspect);
    cullSlack_ = kSlackPixels * 2 * size / float(height_);
    if (!cameraMoving_) {
        cullView_ = view;
        cullingMove_ = false;
        return;
    }
    float targetSize = camera.targetOrthographicSize.value_or(size);
    if (targetSize > 0) {
        view = StillWorld::Area::Bounds(
            view, ViewOf(camera.targetPosition.value_or(camera.position), targetSize, aspect));
    }
    cullView_ = cullingMove_ ? StillWorld::Area::Bounds(view, cullView_) : view;
    cullingMove_ = true;
}

bool SceneRenderer::InCullArea(Kind kind, const Behaviour& component, const Affine& toWorld) const {
    Extent extent;
    float grow = cullSlack_;
    switch (kind) {
        case Kind::Sprite: {
            const auto& sprite = static_cast<const SpriteRenderer&>(component);
            extent.Add(RectCorners(toWorld, {0, 0}, sprite.size));
            break;
        }
        case Kind::Line: {
            const auto& line = static_cast<const LineRenderer&>(component);
            for (const Vector3& p : line.positions) {
                extent.Add(line.useWorldSpace ? p.XY() : toWorld.Apply(p.XY()));
            }
            grow += line.width;
            break;
        }
        case Kind::Label: {
            // The text is not laid out yet: no glyph is wider than a line is high, and the outline is thin.
            const auto& label = static_cast<const TextMesh&>(component);
            extent.Add(toWorld.Apply({0, 0}));
            grow += float(label.text.size() + 2) * label.characterSize *
                    std::max(toWorld.ScaleX(), toWorld.ScaleY());
            break;
        }
        case Kind::Skeleton: {
            const auto& skeleton = static_cast<const SkeletonAnimation&>(component);
            const SkeletonData* data = skeleton.Data();
            if (!data) {
                extent.Add(RectCorners(toWorld, {0, 0.5f}, {1, 1}));
                break;
            }
            const auto& bones = skeleton.WorldMatrices();
            const auto& slots = skeleton.SlotPoses();
            for (size_t i = 0; i < data->slots.size() && i < slots.size(); ++i) {
                const SlotData& slot = data->slots[i];
                if (slots[i].sprite.empty() || slot.bone < 0 || size_t(slot.bone) >= bones.size()) {
                    continue;
                }
                const BoneWorld& bone = bones[slot.bone];
                extent.Add(RectCorners(toWorld * Affine{bone.a, bone.b, bone.c, bone.d, bone.x, bone.y},
                                       slot.offset, slot.size));
            }
            break;
        }
        case Kind::Burst:
            return true;
    }
    return extent.Meets(cullView_, grow);
}

}  // namespace zx::sdl
