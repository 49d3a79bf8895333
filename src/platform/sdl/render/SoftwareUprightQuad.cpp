/*
 * Recognises an axis-aligned quad in an index list and fills it row by row, which needs no
 * per-pixel edge tests. UprightQuadAt is the gate: the drawing relies on the single colour,
 * positive size and axis-aligned texture coordinates it checks. DrawUprightQuad then steps one
 * texture coordinate along each row and picks one texel row per target row.
 */
#include "platform/sdl/render/SoftwareUprightQuad.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/render/PixelBlend.h"

namespace zx::sdl {

bool UprightQuadAt(const SDL_Vertex* v, const int* index, int count) {
    if (count < 6) {
        return false;
    }
    int q = index[0];
    // With q = 4 the indices must read 4 5 6 4 6 7, so the four corners lie side by side in the
    // vertex array.
    const int expected[6] = {q, q + 1, q + 2, q, q + 2, q + 3};
    if (!std::equal(expected, expected + 6, index)) {
        return false;
    }
    const SDL_Vertex* c = v + q;
    for (int i = 1; i < 4; ++i) {
        if (std::memcmp(&c[i].color, &c[0].color, sizeof(SDL_Color)) != 0) {
            return false;
        }
    }
    // Exact comparison, since a slight slant must go the general way. The strict > keeps width and
    // height above zero, which the divisions for du and dv need.
    return c[1].position.y == c[0].position.y && c[3].position.x == c[0].position.x &&
           c[2].position.x == c[1].position.x && c[2].position.y == c[3].position.y &&
           c[1].position.x > c[0].position.x && c[3].position.y > c[0].position.y &&
           c[1].tex_coord.y == c[0].tex_coord.y && c[3].tex_coord.x == c[0].tex_coord.x &&
           c[2].tex_coord.x == c[1].tex_coord.x && c[2].tex_coord.y == c[3].tex_coord.y;
}

// A run of the same texel is blended once and an opaque one simply stored.
void DrawUprightQuad(const SDL_Surface& picture, const SDL_Vertex c[4], SDL_Surface& target,
                     const SDL_Rect& clip) {
    float x0 = c[0].position.x, x1 = c[1].position.x, y0 = c[0].position.y, y1 = c[3].position.y;
    SDL_Rect surfaceRect{0, 0, target.w, target.h}, inClip;
    if (!SDL_IntersectRect(&clip, &surfaceRect, &inClip)) {
        return;
    }
    // The first pixel whose centre is at or past the edge: 10.3 gives 10, 10.6 gives 11. An edge
    // at 20.5 gives 20, which a quad ending there leaves out and one starting there draws, so
    // neighbours never share a pixel.
    int left = std::max(inClip.x, int(std::ceil(x0 - 0.5f))),
        right = std::min(inClip.x + inClip.w, int(std::ceil(x1 - 0.5f)));
    int top = std::max(inClip.y, int(std::ceil(y0 - 0.5f))),
        bottom = std::min(inClip.y + inClip.h, int(std::ceil(y1 - 0.5f)));
    if (left >= right || top >= bottom) {
        return;
    }
    Blender blend{ChannelsOf(*picture.format), ChannelsOf(*target.format)};
    const SDL_Color tint = c[0].color;
    // Texels per target pixel: a 64-texel picture across 32 pixels steps by 2, and the first
    // centre samples at 1.0.
    const float du = (c[1].tex_coord.x - c[0].tex_coord.x) * float(picture.w) / (x1 - x0);
    const float dv = (c[3].tex_coord.y - c[0].tex_coord.y) * float(picture.h) / (y1 - y0);
    const float u0 = c[0].tex_coord.x * float(picture.w), v0 = c[0].tex_coord.y * float(picture.h);
    const auto* texels = static_cast<const Uint8*>(picture.pixels);
    for (int y = top; y < bottom; ++y) {
        int tv = std::clamp(int(v0 + (float(y) + 0.5f - y0) * dv), 0, picture.h - 1);
        const auto* texelRow = reinterpret_cast<const Uint32*>(texels + size_t(tv) * size_t(picture.pitch));
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + size_t(y) * size_t(target.pitch));
        Uint32 last = 0, solid = 0;
        // Below zero means nothing is worked out yet in this row; without it a first texel of 0
        // would pass for a repeat.
        int lastAlpha = -1;
        float fu = u0 + (float(left) + 0.5f - x0) * du;
        for (int x = left; x < right; ++x, fu += du) {
            Uint32 texel = texelRow[std::clamp(int(fu), 0, picture.w - 1)];
            if (texel != last || lastAlpha < 0) {
                last = texel;
                lastAlpha = blend.in.a < 0 ? tint.a : Scale255(int((texel >> blend.in.a) & 0xFF), tint.a);
                solid = blend.Over(texel, tint.r, tint.g, tint.b, tint.a, 0);
            }
            if (lastAlpha == 255) {
                row[x] = solid;
            } else if (lastAlpha > 0) {
                row[x] = blend.Over(texel, tint.r, tint.g, tint.b, tint.a, row[x]);
            }
        }
    }
}

}  // namespace zx::sdl
