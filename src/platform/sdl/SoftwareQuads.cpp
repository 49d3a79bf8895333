/*
 * Draws batches of textured quads on the CPU, straight into the pixels of a 32-bit surface.
 * DrawQuads checks the whole batch first and returns false before touching a pixel if something in
 * it does not fit. It then locks the surface and passes each quad to DrawParallelogram as three
 * corners, a texture rectangle and one tint. That function maps target pixel centres back into the
 * picture, takes the texel each one falls in and blends it. Clips and positions arrive relative to
 * the viewport and are moved to surface coordinates on the way.
 */
#include "platform/sdl/SoftwareQuads.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zx::sdl {
namespace {

struct Channels {
    int r, g, b, a;  // shifts; a < 0 when there is no alpha
};

// The shifts place each channel and the users mask with 0xFF, so formats are taken to have 8 bits
// a channel.
Channels ChannelsOf(const SDL_PixelFormat& f) {
    return {f.Rshift, f.Gshift, f.Bshift, f.Amask ? f.Ashift : -1};
}

}  // namespace

namespace {

// The pixel columns x (centres at x + 0.5) of a row where a + k * x lies in [0, 1), widened by a pixel each
// side; the exact test is made per pixel.
void NarrowToUnit(float a, float k, int& from, int& to) {
    // With k near zero the value is the same along the whole row and the division below would blow
    // up: the row is kept entire, or emptied by setting to = from.
    if (std::abs(k) < 1e-9f) {
        if (a < 0 || a >= 1) {
            to = from;
        }
        return;
    }
    // For a = -2 and k = 0.5 the crossings are x0 = 4 and x1 = 6, so the row narrows to columns 3
    // up to, not including, 7. A negative k swaps the ends, hence the min and max.
    float x0 = -a / k, x1 = (1 - a) / k;
    float lo = std::min(x0, x1), hi = std::max(x0, x1);
    from = std::max(from, int(std::floor(lo)) - 1);
    to = std::min(to, int(std::ceil(hi)) + 1);
}

// v / 255 rounded, for v up to 255 * 255.
inline int Div255(int v) {
    // Replaces a division per channel: 25600 becomes 25728, adding 25728 >> 8 = 100 gives 25828,
    // and the last shift gives 100.
    v += 128;
    return (v + (v >> 8)) >> 8;
}

inline int Scale255(int x, int y) {
    return Div255(x * y);
}

}  // namespace

void DrawParallelogram(const SDL_Surface& picture, const SDL_FPoint corners[3], const float uv[4],
                       SDL_Color tint, SDL_Surface& target, const SDL_Rect& clip) {
    if (picture.format->BytesPerPixel != 4 || target.format->BytesPerPixel != 4 || tint.a == 0) {
        return;
    }
    // p = c0 + s * (c1 - c0) + t * (c2 - c0); invert for (s, t) in 0..1.
    float ax = corners[1].x - corners[0].x, ay = corners[1].y - corners[0].y;
    float bx = corners[2].x - corners[0].x, by = corners[2].y - corners[0].y;
    float det = ax * by - ay * bx;
    // The determinant is the signed area in pixels, negative for a mirrored quad. One squeezed to
    // a line has no inverse.
    if (std::abs(det) < 1e-6f) {
        return;
    }
    // Rows of the inverse matrix. Corners (10,20), (30,20), (10,30) give det = 200, sx = 0.05 and
    // ty = 0.1: one pixel right moves s by 1/20, one pixel down moves t by 1/10.
    float sx = by / det, sy = -bx / det, tx = -ay / det, ty = ax / det;
    float xs[4] = {corners[0].x, corners[1].x, corners[2].x, corners[1].x + bx};
    float ys[4] = {corners[0].y, corners[1].y, corners[2].y, corners[1].y + by};
    SDL_Rect box{int(std::floor(*std::min_element(xs, xs + 4))),
                 int(std::floor(*std::min_element(ys, ys + 4))), 0, 0};
    box.w = int(std::ceil(*std::max_element(xs, xs + 4))) - box.x;
    box.h = int(std::ceil(*std::max_element(ys, ys + 4))) - box.y;
    SDL_Rect surfaceRect{0, 0, target.w, target.h}, inClip, area;
    // From here on, area lies inside the surface, and that alone keeps the row writes below within
    // its memory.
    if (!SDL_IntersectRect(&clip, &surfaceRect, &inClip) || !SDL_IntersectRect(&box, &inClip, &area)) {
        return;
    }
    Channels in = ChannelsOf(*picture.format), out = ChannelsOf(*target.format);
    const float u0 = uv[0] * picture.w, du = (uv[2] - uv[0]) * picture.w;
    const float v0 = uv[1] * picture.h, dv = (uv[3] - uv[1]) * picture.h;
    const int tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    const bool untinted = tr == 255 && tg == 255 && tb == 255;
    // Clamping to the last texel matters at the far edge: a mirrored quad starts at u0 =
    // picture.w, one past the end.
    const int lastU = picture.w - 1, lastV = picture.h - 1;
    const auto* texels = static_cast<const Uint8*>(picture.pixels);
    const size_t texelPitch = size_t(picture.pitch);
    for (int y = area.y; y < area.y + area.h; ++y) {
        // s and t along the row are linear in x: s = sRow + sx * x.
        float py = y + 0.5f - corners[0].y;
        float sRow = sx * (0.5f - corners[0].x) + sy * py;
        float tRow = tx * (0.5f - corners[0].x) + ty * py;
        int from = area.x, to = area.x + area.w;
        NarrowToUnit(sRow, sx, from, to);
        NarrowToUnit(tRow, tx, from, to);
        if (from >= to) {
            continue;
        }
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + size_t(y) * size_t(target.pitch));
        float s = sRow + sx * float(from), t = tRow + tx * float(from);
        for (int x = from; x < to; ++x, s += sx, t += tx) {
            if (s < 0 || s >= 1 || t < 0 || t >= 1) {
                continue;
            }
            int u = std::clamp(int(u0 + s * du), 0, lastU);
            int v = std::clamp(int(v0 + t * dv), 0, lastV);
            Uint32 texel = reinterpret_cast<const Uint32*>(texels + size_t(v) * texelPitch)[u];
            // A picture without alpha counts as opaque, yet the tint's alpha can still fade it.
            int alpha = in.a < 0 ? 255 : int((texel >> in.a) & 0xFF);
            if (ta != 255) {
                alpha = Scale255(alpha, ta);
            }
            if (alpha == 0) {
                continue;
            }
            int r = int((texel >> in.r) & 0xFF), g = int((texel >> in.g) & 0xFF),
                b = int((texel >> in.b) & 0xFF);
            if (!untinted) {
                r = Scale255(r, tr);
                g = Scale255(g, tg);
                b = Scale255(b, tb);
            }
            Uint32& dst = row[x];
            Uint32 value;
            // An opaque texel replaces the pixel without reading it back.
            if (alpha == 255) {
                value = Uint32(r) << out.r | Uint32(g) << out.g | Uint32(b) << out.b;
                if (out.a >= 0) {
                    value |= Uint32(255) << out.a;
                }
            } else {
                // The two weights add up to 255, so each sum stays within the range Div255 takes.
                // Source 200 at alpha 128 over 100 gives (25600 + 12700) / 255, rounded to 150.
                int keep = 255 - alpha;
                int dr = int((dst >> out.r) & 0xFF), dg = int((dst >> out.g) & 0xFF),
                    db = int((dst >> out.b) & 0xFF);
                value = Uint32(Div255(r * alpha + dr * keep)) << out.r |
                        Uint32(Div255(g * alpha + dg * keep)) << out.g |
                        Uint32(Div255(b * alpha + db * keep)) << out.b;
                if (out.a >= 0) {
                    int da = int((dst >> out.a) & 0xFF);
                    value |= Uint32(alpha + Scale255(da, keep)) << out.a;
                }
            }
            dst = value;
        }
    }
}

bool DrawQuads(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target,
               const SDL_Rect& clip) {
    // Four vertices and six indices a quad: 8 vertices need exactly 12 indices.
    if (!target.surface || !op.texture || !target.pixelsOf || op.vertexCount % 4 != 0 ||
        op.indexCount != op.vertexCount / 4 * 6) {
        return false;
    }
    const SDL_Surface* picture = target.pixelsOf(op.texture);
    if (!picture) {
        return false;
    }
    const SDL_Vertex* v = list.vertices.data() + op.firstVertex;
    const int* index = list.indices.data() + op.firstIndex;
    // Each quad as the painter lays it out: corners clockwise from the top left, one colour.
    for (int q = 0; q < op.vertexCount / 4; ++q) {
        const int expected[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) {
            // Indices count from op.firstVertex, so the second quad must read 4, 5, 6, 4, 6, 7.
            if (index[q * 6 + i] != q * 4 + expected[i]) {
                return false;
            }
        }
        const SDL_Vertex* c = v + q * 4;
        for (int i = 1; i < 4; ++i) {
            if (std::memcmp(&c[i].color, &c[0].color, sizeof(SDL_Color)) != 0) {
                return false;
            }
        }
        // The texture area must be an upright rectangle, because only two opposite corners of it
        // are passed on.
        if (c[1].tex_coord.y != c[0].tex_coord.y || c[3].tex_coord.x != c[0].tex_coord.x ||
            c[2].tex_coord.x != c[1].tex_coord.x || c[2].tex_coord.y != c[3].tex_coord.y) {
            return false;
        }
    }
    // The clip is moved by the viewport's origin, then cut to the viewport. If nothing is left,
    // DrawParallelogram finds no common area and returns.
    SDL_Rect onSurface{clip.x + target.viewport.x, clip.y + target.viewport.y, clip.w, clip.h};
    SDL_Rect viewport = target.viewport;
    SDL_IntersectRect(&onSurface, &viewport, &onSurface);
    if (SDL_MUSTLOCK(target.surface)) {
        SDL_LockSurface(target.surface);
    }
    for (int q = 0; q < op.vertexCount / 4; ++q) {
        const SDL_Vertex* c = v + q * 4;
        SDL_FPoint corners[3];
        for (int i = 0; i < 3; ++i) {
            // Takes vertices 0, 1 and 3: top left, top right and bottom left. The position of
            // vertex 2 is not read, since the fourth corner follows from the other three.
            const SDL_Vertex& corner = c[i == 2 ? 3 : i];
            corners[i] = {corner.position.x + float(viewport.x), corner.position.y + float(viewport.y)};
        }
        float uv[4] = {c[0].tex_coord.x, c[0].tex_coord.y, c[2].tex_coord.x, c[2].tex_coord.y};
        DrawParallelogram(*picture, corners, uv, c[0].color, *target.surface, onSurface);
    }
    if (SDL_MUSTLOCK(target.surface)) {
        SDL_UnlockSurface(target.surface);
    }
    return true;
}

}  // namespace zx::sdl
