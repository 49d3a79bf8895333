// Drawing primitives on an SDL_Renderer in pixels: textured quads (fast blits when axis-aligned), soft-edged
// polylines and discs, triangle fans for radial fills. Each draw is recorded into a display list, and
// consecutive triangles with the same texture become one call; what falls wholly outside the drawing area is
// dropped. Flush sends the list to the renderer; TakeFrame hands it over instead, for comparing frames.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "platform/sdl/render/DisplayList.h"

namespace zx::sdl {

SDL_Color ToSdl(Color color);

class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer);

    SDL_Renderer* Renderer() const { return renderer_; }

    // corners: top left, top right, bottom right, bottom left of the picture, in pixels;
    // uv: the part of the texture, in 0..1 (left, top, right, bottom).
    void Quad(SDL_Texture* texture, const std::array<Vector2, 4>& corners, Color color,
              std::array<float, 4> uv = {0, 0, 1, 1});
    // Triangles with per-vertex positions (pixels) and texture coordinates (0..1); texture may be null.
    void Triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                   const std::vector<int>& indices);
    void Flush();
    // Gives the calls recorded since the last Flush or TakeFrame to `frame`, replacing what it held.
    void TakeFrame(DisplayList& frame);
    // Draws wholly outside (0, 0)..(width, height) are dropped; 0 x 0 keeps everything.
    void SetArea(int width, int height);
    // Called before a texture is destroyed or its pixels change: a later texture at the same address, or
    // the same texture with new pixels, is not taken for what was drawn before.
    void Forget(SDL_Texture* texture);
    // A line through the points with round joins and ends; the edge fades over `feather` pixels.
    void Polyline(const std::vector<Vector2>& points, float width, Color color, float feather = 1.2f);
    void Disc(Vector2 center, float radius, Color color);
    void FillRect(Vector2 topLeft, Vector2 size, Color color);
    // A rectangle shading from `top` at its top edge to `bottom` at its bottom edge.
    void Gradient(Vector2 topLeft, Vector2 size, Color top, Color bottom);
    // A soft white disc used for round particles.
    SDL_Texture* DotTexture();
    // A crisp white disc with a solid centre, for line joints and ends.
    SDL_Texture* DiscTexture();
    // The pixels the dot or the disc was made from (the software renderer reads them back); else null.
    const SDL_Surface* PixelsOf(SDL_Texture* texture) const;

    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

  private:
    void CloseBatch();
    // False (and nothing kept) when the call is culled.
    bool Keep(DrawOp& op, const SDL_FRect& area);
    uint64_t TextureId(SDL_Texture* texture);

    void Segment(Vector2 a, Vector2 b, float half, SDL_Color solid, SDL_Color clear, float feather);
    void Cap(Vector2 center, float radius, SDL_Color color);

    SDL_Renderer* renderer_;
    SDL_Texture* dot_ = nullptr;
    SDL_Texture* disc_ = nullptr;
    SDL_Surface* dotPixels_ = nullptr;
    SDL_Surface* discPixels_ = nullptr;
    SDL_Texture* gradient_ = nullptr;
    Color gradientTop_, gradientBottom_;
    // Scratch for the shape being built.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    DisplayList list_;
    bool batchOpen_ = false;  // the last op is geometry that more triangles may join
    int width_ = 0, height_ = 0;
    // Textures by a number of their own: the address alone could be reused by a later texture.
    std::unordered_map<SDL_Texture*, uint64_t> textureIds_;
    uint64_t nextTextureId_ = 1;
};

}  // namespace zx::sdl
