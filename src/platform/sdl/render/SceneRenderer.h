// Draws one frame of the scene into the current viewport: the world through the main camera, then every
// screen canvas on top. World pieces sort by sortingOrder, then by z (lower z in front), then tree order;
// canvases by their sortingOrder, then tree order, each drawn parent before children (world pieces placed
// on a canvas, such as a skeleton, draw in that order too, in canvas units).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "platform/sdl/art/ArtLibrary.h"
#include "platform/sdl/render/Affine.h"
#include "platform/sdl/render/DisplayList.h"
#include "platform/sdl/render/Painter.h"
#include "platform/sdl/render/RuntimeTextures.h"
#include "platform/sdl/render/StillWorld.h"
#include "platform/sdl/render/TextPainter.h"

namespace zx {
class Engine;
class GameObject;
class Behaviour;
class Image;
class RawImage;
class Text;
class SpriteRenderer;
class LineRenderer;
class TextMesh;
class ParticleBurst;
class SkeletonAnimation;
struct SkeletonData;
struct BoneWorld;
class Camera;
}  // namespace zx

namespace zx::sdl {

class HelperThread;

class SceneRenderer {
  public:
    explicit SceneRenderer(SDL_Renderer* renderer, std::string fontPath = TextPainter::kFontPath);

    // Behind everything the scene draws: a sky from top to bottom.
    Color background{0.36f, 0.66f, 0.95f, 1};
    Color backgroundTop{0.6f, 0.84f, 1, 1};

    // Draws into a viewport of width x height pixels whose top left is the renderer's origin.
    void Draw(Engine& engine, int width, int height);
    // The same drawing, recorded into `frame` instead of sent to the renderer.
    void Record(Engine& engine, int width, int height, DisplayList& frame);

    ArtLibrary& Art() { return art_; }
    TextPainter& Text() { return text_; }
    Painter& Paint() { return painter_; }
    // A thread that may take half of drawing a still picture.
    void SetHelper(HelperThread* helper) { helper_ = helper; }
    // The still picture made on a worker thread, the frames drawing directly until it is done, so that
    // the first frame of a camera move does not wait for it.
    void SetStillPictureOnWorker(bool onWorker) { stillOnWorker_ = onWorker; }

  private:
    enum class Kind { Sprite, Line, Label, Burst, Skeleton };
    struct WorldItem {
        int order;
        float z;
        Kind kind;
        const Behaviour* component;
        Affine toWorld;  // object space to world units
    };
    struct CanvasItem {
        int order;
        const GameObject* root;
    };
    // z along the tree: world z of a local z is scale * z + offset.
    struct Depth {
        float scale = 1, offset = 0;
    };

    // An object's own placement in its parent's space.
    static Affine LocalOf(const GameObject& object);
    // The part of the world a camera at `position` with `size` shows in a frame of `aspect`.
    static StillWorld::Area ViewOf(Vector3 position, float size, float aspect);
    // The part of the world pieces are drawn for this frame: the view, and while the camera moves every
    // view on its way to where it goes (the still picture is made for those), growing from the move's
    // first frame on so that the pieces a still picture holds stay the same.
    void UpdateCullArea(const Camera& camera);
    // Whether a world piece placed by `toWorld` can show a pixel inside the cull area.
    bool InCullArea(Kind kind, const Behaviour& component, const Affine& toWorld) const;
    // The drawing a component does, if it is one of the world pieces, and its sorting order.
    static std::optional<Kind> PieceKind(const Behaviour& component, int& order);
    void Compose(Engine& engine, int width, int height);
    void DrawScene(Engine& engine);
    // While the camera moves: draws the still picture of the world's first pieces, made anew when the
    // frame outgrows it, and says how many pieces it stands for; else 0.
    size_t DrawStillWorld(const Camera& camera);
    // The hashes of the world's first pieces that a still picture can hold (sprites and lines).
    void HashStillCandidates();
    void Collect(const GameObject& object, const Affine& parent, Depth depth);
    // `toPixels` maps the component's object space to pixels; `spaceToPixels` the space it sits in
    // (the world, or a canvas), for lines given in that space.
    void DrawPiece(Kind kind, const Behaviour& component, const Affine& toPixels,
                   const Affine& spaceToPixels);
    void DrawSprite(const SpriteRenderer& sprite, const Affine& toPixels);
    void DrawLine(const LineRenderer& line, const Affine& toPixels, const Affine& spaceToPixels);
    void DrawLabel(const TextMesh& label, const Affine& toPixels);
    void DrawBurst(const ParticleBurst& burst, const Affine& toPixels);
    void DrawSkeleton(const SkeletonAnimation& skeleton, const Affine& toPixels);
    // Starts making the pictures a skeleton's animations can swap into its slots, at their size now.
    void PrepareSlotSprites(const SkeletonData& data, const std::vector<BoneWorld>& bones,
                            const Affine& toPixels);
    void DrawCanvasTree(const GameObject& object, const Affine& toPixels, const Affine& canvasToPixels);
    void DrawImage(const Image& image, const Affine& toPixels);
    void DrawRawImage(const RawImage& image, const Affine& toPixels);
    void DrawText(const zx::Text& text, const Affine& toPixels);

    // A picture over a quad of pixels, sized for that quad; a missing name draws a tinted box.
    void Picture(const std::string& sprite, const std::array<Vector2, 4>& corners, Color color,
                 std::array<float, 4> uv = {0, 0, 1, 1});
    void Placeholder(const std::array<Vector2, 4>& corners, Color color);
    void NineSlice(const std::string& sprite, const ArtLibrary::Info& info, const Affine& toPixels,
                   Vector2 size, Color color);
    void RadialFill(const std::string& sprite, const Affine& toPixels, Vector2 size, float amount,
                    Color color);
    // A label whose line height in pixels is `linePixels`, centred on `anchor` in the given space.
    void Label(const std::string& text, float fontPixels, bool outline, Color color, const Affine& toPixels,
               Vector2 anchor, TextPainter::Align align, float boxWidth);

    Painter painter_;
    // Where drawing goes: the frame, or the still picture being made.
    Painter* out_ = &painter_;
    Painter stillPainter_;
    ArtLibrary art_;
    TextPainter text_;
    RuntimeTextures runtime_;
    int width_ = 0, height_ = 0;
    Affine worldToPixels_;
    std::vector<WorldItem> world_;
    std::vector<CanvasItem> canvases_;
    DisplayList incomplete_;  // a first pass still missing pictures, dropped
    bool software_ = false;
    HelperThread* helper_ = nullptr;
    bool stillOnWorker_ = false;
    // What the still picture is drawn from; it outlives the picture, whose worker may be reading it.
    DisplayList stillList_;
    StillWorld still_;
    Uint32 stillFormat_ = SDL_PIXELFORMAT_ARGB8888;  // the window's, so that copies need no conversion
    std::vector<uint64_t> pieceHashes_, lastPieceHashes_;
    Vector3 lastCameraPosition_, cameraFromPosition_;
    float lastCameraSize_ = 0, cameraFromSize_ = 0;  // where the camera was before its latest move
    int64_t cameraMovedFrame_ = -2;
    bool cameraMoving_ = false;
    StillWorld::Area cullView_;  // without the slack a piece's edge may need
    float cullSlack_ = 0;
    bool culling_ = false, cullingMove_ = false;
};

// Corners (top left, top right, bottom right, bottom left) of a size-sized rectangle centred on the origin.
std::array<Vector2, 4> RectCorners(const Affine& toPixels, Vector2 center, Vector2 size);

}  // namespace zx::sdl
