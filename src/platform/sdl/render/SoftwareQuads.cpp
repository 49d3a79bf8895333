#include "platform/sdl/render/SoftwareQuads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/sdl/render/HelperThread.h"

namespace zx::sdl {
namespace {

struct Channels {
    int r, g, b, a;  // shifts; a < 0 when there is no alpha
};

Channels ChannelsOf(const SDL_PixelFormat& f) {
    return {f.Rshift, f.Gshift, f.Bshift, f.Amask ? f.Ashift : -1};
}

// A software target's surface, locked while this lives where SDL needs it, and the clip in its pixels.
struct LockedTarget {
    LockedTarget(const SoftwareTarget& target, const SDL_Rect& area)
        : surface(*target.surface),
          viewport(target.viewport),
          clip{area.x + viewport.x, area.y + viewport.y, area.w, area.h} {
        SDL_IntersectRect(&clip, &viewport, &clip);
        if (SDL_MUSTLOCK(&surface)) {
            SDL_LockSurface(&surface);
        }
    }
    ~LockedTarget() {
        if (SDL_MUSTLOCK(&surface)) {
            SDL_UnlockSurface(&surface);
        }
    }
    LockedTarget(const LockedTarget&) = delete;
    LockedTarget& operator=(const LockedTarget&) = delete;

    SDL_Surface& surface;
    const SDL_Rect viewport;
    SDL_Rect clip;
};

}  // namespace

namespace {

// The pixel columns x (centres at x + 0.5) of a row where a + k * x lies in [0, 1), widened by a pixel each
// side; the exact test is made per pixel.
void NarrowToUnit(float a, float k, int& from, int& to) {
    if (std::abs(k) < 1e-9f) {
        if (a < 0 || a >= 1) {
            to = from;
        }
        return;
    }
    float x0 = -a / k, x1 = (1 - a) / k;
    float lo = std::min(x0, x1), hi = std::max(x0, x1);
    from = std::max(from, int(std::floor(lo)) - 1);
    to = std::min(to, int(std::ceil(hi)) + 1);
}

// v / 255 rounded, for v up to 255 * 255.
inline int Div255(int v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

inline int Scale255(int x, int y) {
    return Div255(x * y);
}

// Each byte of `a` moved towards that of `b` by `w` / 256, rounded; two bytes at a time in 16-bit lanes.
inline Uint32 Lerp(Uint32 a, Uint32 b, int w) {
    const Uint32 keep = Uint32(256 - w), take = Uint32(w);
    Uint32 even = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * take + 0x00800080u) >> 8 & 0x00FF00FFu;
    Uint32 odd =
        (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * take + 0x00800080u) & 0xFF00FF00u;
    return even | odd;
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
    if (std::abs(det) < 1e-6f) {
        return;
    }
    float sx = by / det, sy = -bx / det, tx = -ay / det, ty = ax / det;
    float xs[4] = {corners[0].x, corners[1].x, corners[2].x, corners[1].x + bx};
    float ys[4] = {corners[0].y, corners[1].y, corners[2].y, corners[1].y + by};
    SDL_Rect box{int(std::floor(*std::min_element(xs, xs + 4))),
                 int(std::floor(*std::min_element(ys, ys + 4))), 0, 0};
    box.w = int(std::ceil(*std::max_element(xs, xs + 4))) - box.x;
    box.h = int(std::ceil(*std::max_element(ys, ys + 4))) - box.y;
    SDL_Rect surfaceRect{0, 0, target.w, target.h}, inClip, area;
    if (!SDL_IntersectRect(&clip, &surfaceRect, &inClip) || !SDL_IntersectRect(&box, &inClip, &area)) {
        return;
    }
    Channels in = ChannelsOf(*picture.format), out = ChannelsOf(*target.format);
    const float u0 = uv[0] * picture.w, du = (uv[2] - uv[0]) * picture.w;
    const float v0 = uv[1] * picture.h, dv = (uv[3] - uv[1]) * picture.h;
    const int tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    const bool untinted = tr == 255 && tg == 255 && tb == 255;
    const bool filtered = ta == 255;
    const float half = filtered ? 0.5f : 0.0f;
    const int next = filtered ? 1 : 0;
    const int lastU = picture.w - 1, lastV = picture.h - 1;
    const auto* texels = static_cast<const Uint8*>(picture.pixels);
    const size_t texelPitch = size_t(picture.pitch);
    const Uint32 solidAlpha = out.a >= 0 ? Uint32(0xFF) << out.a : 0;
    // Where the picture and the target keep red, green and blue alike, a solid texel is stored as it is.
    const bool sameOrder = in.r == out.r && in.g == out.g && in.b == out.b;
    const Uint32 colourBits = (Uint32(0xFF) << in.r) | (Uint32(0xFF) << in.g) | (Uint32(0xFF) << in.b);
    // A solid colour of the picture as the target's pixel.
    auto solid = [&](Uint32 texel) {
        return sameOrder ? (texel & colourBits) | solidAlpha
                         : ((texel >> in.r) & 0xFF) << out.r | ((texel >> in.g) & 0xFF) << out.g |
                               ((texel >> in.b) & 0xFF) << out.b | solidAlpha;
    };
    // Texel positions step along a row in 16.16 fixed point: no conversion from float per pixel.
    constexpr float kFixed = 65536.0f;
    const int32_t stepU = int32_t(std::lround(sx * du * kFixed)),
                  stepV = int32_t(std::lround(tx * dv * kFixed));
    for (int y = area.y; y < area.y + area.h; ++y) {
        // s and t along the row are linear in x: s = sRow + sx * x.
        float py = y + 0.5f - corners[0].y;
        float sRow = sx * (0.5f - corners[0].x) + sy * py;
        float tRow = tx * (0.5f - corners[0].x) + ty * py;
        int from = area.x, to = area.x + area.w;
        NarrowToUnit(sRow, sx, from, to);
        NarrowToUnit(tRow, tx, from, to);
        // The pixels inside both spans are one run; its ends are found exactly here, once a row.
        auto inside = [&](int x) {
            float s = sRow + sx * float(x), t = tRow + tx * float(x);
            return s >= 0 && s < 1 && t >= 0 && t < 1;
        };
        while (from < to && !inside(from)) {
            ++from;
        }
        while (to > from && !inside(to - 1)) {
            --to;
        }
        if (from >= to) {
            continue;
        }
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + size_t(y) * size_t(target.pitch));
        // s and t lie in [0, 1) here, so the texel positions are above -1 and a shift floors them; the
        // clamps below keep any rounding at the edges inside the picture.
        auto fixedAt = [&](float origin, float span, float unit) {
            return int32_t(std::lround((origin + unit * span - half) * kFixed));
        };
        int32_t fixedU = fixedAt(u0, du, sRow + sx * float(from));
        int32_t fixedV = fixedAt(v0, dv, tRow + tx * float(from));
        for (int x = from; x < to; ++x, fixedU += stepU, fixedV += stepV) {
            // Bilinear between the four nearest texels, weighed in premultiplied colour so that a see-through
            // texel's colour never bleeds in: a slightly turned picture keeps straight edges straight.
            // A see-through picture (a glow, a fade) shows its edges faintly: it takes the nearest texel,
            // which costs a quarter of that.
            int iu = fixedU >> 16, iv = fixedV >> 16;
            int wu = (fixedU >> 8) & 0xFF, wv = (fixedV >> 8) & 0xFF;
            int ua = std::clamp(iu, 0, lastU), ub = std::clamp(iu + next, 0, lastU);
            const auto* rowA =
                reinterpret_cast<const Uint32*>(texels + size_t(std::clamp(iv, 0, lastV)) * texelPitch);
            const auto* rowB = reinterpret_cast<const Uint32*>(
                texels + size_t(std::clamp(iv + next, 0, lastV)) * texelPitch);
            const Uint32 quad[4] = {rowA[ua], rowA[ub], rowB[ua], rowB[ub]};
            int alpha, r, g, b;
            if (quad[0] == quad[1] && quad[0] == quad[2] && quad[0] == quad[3]) {
                // Inside a flat area (or a clear one) there is nothing to weigh; a solid one at full
                // strength simply replaces what is there.
                alpha = in.a < 0 ? 255 : int((quad[0] >> in.a) & 0xFF);
                if (alpha == 0) {
                    continue;
                }
                if (alpha == 255 && ta == 255 && untinted) {
                    row[x] = solid(quad[0]);
                    continue;
                }
                r = Scale255(int((quad[0] >> in.r) & 0xFF), alpha);
                g = Scale255(int((quad[0] >> in.g) & 0xFF), alpha);
                b = Scale255(int((quad[0] >> in.b) & 0xFF), alpha);
            } else if (in.a < 0 || ((quad[0] & quad[1] & quad[2] & quad[3]) >> in.a & 0xFF) == 0xFF) {
                // Four solid texels (shading inside a picture): nothing to premultiply, and every channel is
                // weighed at once, two to a word.
                Uint32 mixed = Lerp(Lerp(quad[0], quad[1], wu), Lerp(quad[2], quad[3], wu), wv);
                if (ta == 255 && untinted) {
                    row[x] = solid(mixed);
                    continue;
                }
                alpha = 255;
                r = int((mixed >> in.r) & 0xFF);
                g = int((mixed >> in.g) & 0xFF);
                b = int((mixed >> in.b) & 0xFF);
            } else {
                const int weight[4] = {(256 - wu) * (256 - wv), wu * (256 - wv), (256 - wu) * wv, wu * wv};
                int sa = 0, sr = 0, sg = 0, sb = 0;
                for (int k = 0; k < 4; ++k) {
                    int ka = in.a < 0 ? 255 : int((quad[k] >> in.a) & 0xFF);
                    int w = weight[k] * ka;
                    sa += w;
                    sr += (w >> 8) * int((quad[k] >> in.r) & 0xFF);
                    sg += (w >> 8) * int((quad[k] >> in.g) & 0xFF);
                    sb += (w >> 8) * int((quad[k] >> in.b) & 0xFF);
                }
                // sa is alpha * 65536; the colours are premultiplied, * 65536 as well.
                alpha = (sa + 32768) >> 16;
                r = (sr + 32768) >> 16;
                g = (sg + 32768) >> 16;
                b = (sb + 32768) >> 16;
            }
            if (ta != 255) {
                alpha = Scale255(alpha, ta);
                r = Scale255(r, ta);
                g = Scale255(g, ta);
                b = Scale255(b, ta);
            }
            if (alpha == 0) {
                continue;
            }
            if (!untinted) {
                r = Scale255(r, tr);
                g = Scale255(g, tg);
                b = Scale255(b, tb);
            }
            Uint32& dst = row[x];
            int keep = 255 - alpha;
            int dr = int((dst >> out.r) & 0xFF), dg = int((dst >> out.g) & 0xFF),
                db = int((dst >> out.b) & 0xFF);
            Uint32 value = Uint32(std::min(255, r + Scale255(dr, keep))) << out.r |
                           Uint32(std::min(255, g + Scale255(dg, keep))) << out.g |
                           Uint32(std::min(255, b + Scale255(db, keep))) << out.b;
            if (out.a >= 0) {
                value |= Uint32(alpha + Scale255(int((dst >> out.a) & 0xFF), keep)) << out.a;
            }
            dst = value;
        }
    }
}

namespace {

// A picture covering at least this many pixels is worth handing half of to another thread.
constexpr int kSharedPixels = 128 * 128;

// The parallelogram's pixels inside `clip` as two bands of rows, when there are enough of them.
bool SplitLarge(const SDL_FPoint corners[3], const SDL_Rect& clip, SDL_Rect& upper, SDL_Rect& lower) {
    float xs[4] = {corners[0].x, corners[1].x, corners[2].x, corners[1].x + corners[2].x - corners[0].x};
    float ys[4] = {corners[0].y, corners[1].y, corners[2].y, corners[1].y + corners[2].y - corners[0].y};
    int left = int(std::floor(*std::min_element(xs, xs + 4))),
        top = int(std::floor(*std::min_element(ys, ys + 4)));
    SDL_Rect box{left, top, int(std::ceil(*std::max_element(xs, xs + 4))) - left,
                 int(std::ceil(*std::max_element(ys, ys + 4))) - top};
    SDL_Rect area;
    if (!SDL_IntersectRect(&box, &clip, &area) || area.w * area.h < kSharedPixels || area.h < 2) {
        return false;
    }
    upper = {area.x, area.y, area.w, area.h / 2};
    lower = {area.x, area.y + upper.h, area.w, area.h - upper.h};
    return true;
}

}  // namespace

bool DrawQuads(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target,
               const SDL_Rect& clip) {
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
        if (c[1].tex_coord.y != c[0].tex_coord.y || c[3].tex_coord.x != c[0].tex_coord.x ||
            c[2].tex_coord.x != c[1].tex_coord.x || c[2].tex_coord.y != c[3].tex_coord.y) {
            return false;
        }
    }
    LockedTarget locked(target, clip);
    const SDL_Rect& viewport = locked.viewport;
    for (int q = 0; q < op.vertexCount / 4; ++q) {
        const SDL_Vertex* c = v + q * 4;
        SDL_FPoint corners[3];
        for (int i = 0; i < 3; ++i) {
            const SDL_Vertex& corner = c[i == 2 ? 3 : i];
            corners[i] = {corner.position.x + float(viewport.x), corner.position.y + float(viewport.y)};
        }
        float uv[4] = {c[0].tex_coord.x, c[0].tex_coord.y, c[2].tex_coord.x, c[2].tex_coord.y};
        SDL_Rect upper, lower;
        if (target.helper && SplitLarge(corners, locked.clip, upper, lower)) {
            target.helper->Share(
                [&] { DrawParallelogram(*picture, corners, uv, c[0].color, locked.surface, lower); },
                [&] { DrawParallelogram(*picture, corners, uv, c[0].color, locked.surface, upper); });
        } else {
            DrawParallelogram(*picture, corners, uv, c[0].color, locked.surface, locked.clip);
        }
    }
    return true;
}

namespace {

// Where a texel lands in the target, and the blend of a tinted texel over what is there.
struct Blender {
    Channels in, out;

    Uint32 Over(Uint32 texel, int tr, int tg, int tb, int ta, Uint32 dst) const {
        int alpha = in.a < 0 ? ta : Scale255(int((texel >> in.a) & 0xFF), ta);
        if (alpha == 0) {
            return dst;
        }
        int r = Scale255(int((texel >> in.r) & 0xFF), tr);
        int g = Scale255(int((texel >> in.g) & 0xFF), tg);
        int b = Scale255(int((texel >> in.b) & 0xFF), tb);
        return Mix(r, g, b, alpha, dst);
    }

    Uint32 Mix(int r, int g, int b, int alpha, Uint32 dst) const {
        int keep = 255 - alpha;
        int dr = int((dst >> out.r) & 0xFF), dg = int((dst >> out.g) & 0xFF), db = int((dst >> out.b) & 0xFF);
        Uint32 value = Uint32(Div255(r * alpha + dr * keep)) << out.r |
                       Uint32(Div255(g * alpha + dg * keep)) << out.g |
                       Uint32(Div255(b * alpha + db * keep)) << out.b;
        if (out.a >= 0) {
            value |= Uint32(alpha + Scale255(int((dst >> out.a) & 0xFF), keep)) << out.a;
        }
        return value;
    }
};

// An edge function e(x, y) = a * x + b * y + c, positive inside a clockwise (on screen) triangle.
struct Edge {
    float a, b, c;
    bool topLeft;
    float inverseA;
};

Edge EdgeOf(SDL_FPoint p, SDL_FPoint q) {
    Edge e{p.y - q.y, q.x - p.x, p.x * q.y - p.y * q.x, false, 0};
    e.inverseA = e.a != 0 ? 1 / e.a : 0;
    // A top edge runs exactly horizontally to the right; a left edge runs up (y decreasing).
    e.topLeft = (e.a == 0 && e.b > 0) || e.a > 0;
    return e;
}

// Narrows [from, to) to the pixel columns whose centres can be inside the edge on the row through `py`.
void NarrowToInside(const Edge& e, float py, int& from, int& to) {
    float rest = e.b * py + e.c;
    if (e.a == 0) {
        if (rest < 0) {
            to = from;
        }
        return;
    }
    // An edge within half a pixel of level crosses a row far from where rounding puts it: the exact test
    // alone decides there.
    if (std::abs(e.a) < 0.5f) {
        return;
    }
    // a * (x + 0.5) + rest >= 0, with a pixel to spare each way for rounding.
    float edge = -rest * e.inverseA - 0.5f;
    if (e.a > 0) {
        from = std::max(from, int(std::ceil(edge)) - 1);
    } else {
        to = std::min(to, int(std::floor(edge)) + 2);
    }
}

}  // namespace

void DrawTriangle(const SDL_Surface* picture, const SDL_Vertex corners[3], SDL_Surface& target,
                  const SDL_Rect& clip) {
    if (target.format->BytesPerPixel != 4 || (picture && picture->format->BytesPerPixel != 4)) {
        return;
    }
    // A triangle that samples one texel everywhere (the body of a line, on the disc's solid centre) is
    // that texel's colour times its own: no texture to read per pixel.
    SDL_Vertex flat[3];
    if (picture && std::all_of(corners, corners + 3, [&](const SDL_Vertex& c) {
            return c.tex_coord.x == corners[0].tex_coord.x && c.tex_coord.y == corners[0].tex_coord.y;
        })) {
        Channels in = ChannelsOf(*picture->format);
        int tu = std::clamp(int(corners[0].tex_coord.x * float(picture->w)), 0, picture->w - 1);
        int tv = std::clamp(int(corners[0].tex_coord.y * float(picture->h)), 0, picture->h - 1);
        Uint32 texel = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                       size_t(tv) * size_t(picture->pitch))[tu];
        for (int k = 0; k < 3; ++k) {
            flat[k] = corners[k];
            SDL_Color& c = flat[k].color;
            c.r = Uint8(Scale255(c.r, int((texel >> in.r) & 0xFF)));
            c.g = Uint8(Scale255(c.g, int((texel >> in.g) & 0xFF)));
            c.b = Uint8(Scale255(c.b, int((texel >> in.b) & 0xFF)));
            c.a = Uint8(in.a < 0 ? c.a : Scale255(c.a, int((texel >> in.a) & 0xFF)));
        }
        corners = flat;
        picture = nullptr;
    }
    SDL_FPoint p0 = corners[0].position, p1 = corners[1].position, p2 = corners[2].position;
    float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (std::abs(area) < 1e-6f) {
        return;
    }
    // Clockwise on screen (y down) so that every edge function is positive inside.
    const SDL_Vertex* v[3] = {&corners[0], &corners[1], &corners[2]};
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(p1, p2);
        area = -area;
    }
    Edge e0 = EdgeOf(p1, p2), e1 = EdgeOf(p2, p0), e2 = EdgeOf(p0, p1);
    SDL_Rect box{int(std::floor(std::min({p0.x, p1.x, p2.x}))), int(std::floor(std::min({p0.y, p1.y, p2.y}))),
                 0, 0};
    box.w = int(std::ceil(std::max({p0.x, p1.x, p2.x}))) - box.x + 1;
    box.h = int(std::ceil(std::max({p0.y, p1.y, p2.y}))) - box.y + 1;
    SDL_Rect surfaceRect{0, 0, target.w, target.h}, inClip, drawn;
    if (!SDL_IntersectRect(&clip, &surfaceRect, &inClip) || !SDL_IntersectRect(&box, &inClip, &drawn)) {
        return;
    }
    Blender blend{picture ? ChannelsOf(*picture->format) : Channels{0, 0, 0, -1}, ChannelsOf(*target.format)};
    // Each attribute is w0 * at(v0) + w1 * at(v1) + w2 * at(v2) with weights e_i / area: linear in x and y.
    auto plane = [&](auto get) {
        float a0 = get(*v[0]), a1 = get(*v[1]), a2 = get(*v[2]);
        return std::array<float, 3>{(e0.a * a0 + e1.a * a1 + e2.a * a2) / area,
                                    (e0.b * a0 + e1.b * a1 + e2.b * a2) / area,
                                    (e0.c * a0 + e1.c * a1 + e2.c * a2) / area};
    };
    auto r = plane([](const SDL_Vertex& x) { return float(x.color.r); });
    auto g = plane([](const SDL_Vertex& x) { return float(x.color.g); });
    auto b = plane([](const SDL_Vertex& x) { return float(x.color.b); });
    auto a = plane([](const SDL_Vertex& x) { return float(x.color.a); });
    int tw = picture ? picture->w : 1, th = picture ? picture->h : 1;
    auto u = plane([&](const SDL_Vertex& x) { return x.tex_coord.x * float(tw); });
    auto t = plane([&](const SDL_Vertex& x) { return x.tex_coord.y * float(th); });
    const auto* texels = picture ? static_cast<const Uint8*>(picture->pixels) : nullptr;
    // One colour all over (the solid middle of a line): no interpolation, and a plain store when opaque.
    const SDL_Color uc = v[0]->color;
    const bool uniform = !picture && std::all_of(v, v + 3, [&](const SDL_Vertex* c) {
        return std::memcmp(&c->color, &uc, sizeof uc) == 0;
    });
    if (uniform && uc.a == 0) {
        return;
    }
    const bool solid = uniform && uc.a == 255;
    const Uint32 uniformValue = blend.Mix(uc.r, uc.g, uc.b, 255, 0);
    auto inside = [&](int x, float py) {
        float px = float(x) + 0.5f;
        float w0 = e0.a * px + e0.b * py + e0.c, w1 = e1.a * px + e1.b * py + e1.c,
              w2 = e2.a * px + e2.b * py + e2.c;
        return !(w0 < 0 || w1 < 0 || w2 < 0 || (w0 == 0 && !e0.topLeft) || (w1 == 0 && !e1.topLeft) ||
                 (w2 == 0 && !e2.topLeft));
    };
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        float py = float(y) + 0.5f;
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + size_t(y) * size_t(target.pitch));
        // The span of the row inside all three edges, found a pixel wider each side, then trimmed at both
        // ends by the exact test; a row of a convex triangle is one run, so the pixels between its ends need
        // no test. Two triangles sharing an edge agree on it exactly: each end is the same test.
        int from = drawn.x, to = drawn.x + drawn.w;
        for (const Edge* e : {&e0, &e1, &e2}) {
            NarrowToInside(*e, py, from, to);
        }
        while (from < to && !inside(from, py)) {
            ++from;
        }
        while (to > from && !inside(to - 1, py)) {
            --to;
        }
        if (from >= to) {
            continue;
        }
        if (uniform) {
            if (solid) {
                std::fill(row + from, row + to, uniformValue);
            } else {
                for (int x = from; x < to; ++x) {
                    row[x] = blend.Mix(uc.r, uc.g, uc.b, uc.a, row[x]);
                }
            }
            continue;
        }
        // Attributes at the span's first pixel, then stepped across it.
        float start = float(from) + 0.5f;
        auto at = [&](const std::array<float, 3>& k) { return k[0] * start + k[1] * py + k[2]; };
        float fr = at(r), fg = at(g), fb = at(b), fa = at(a), fu = at(u), fv = at(t);
        for (int x = from; x < to;
             ++x, fr += r[0], fg += g[0], fb += b[0], fa += a[0], fu += u[0], fv += t[0]) {
            int ca = std::clamp(int(fa + 0.5f), 0, 255);
            if (ca == 0) {
                continue;
            }
            int cr = std::clamp(int(fr + 0.5f), 0, 255), cg = std::clamp(int(fg + 0.5f), 0, 255),
                cb = std::clamp(int(fb + 0.5f), 0, 255);
            if (!texels) {
                row[x] = blend.Mix(cr, cg, cb, ca, row[x]);
                continue;
            }
            int tu = std::clamp(int(fu), 0, tw - 1), tv = std::clamp(int(fv), 0, th - 1);
            Uint32 texel = reinterpret_cast<const Uint32*>(texels + size_t(tv) * size_t(picture->pitch))[tu];
            row[x] = blend.Over(texel, cr, cg, cb, ca, row[x]);
        }
    }
}

namespace {

// Whether the two triangles from `index` are an upright picture quad as the painter lays one out (corners
// clockwise from the top left, indices 0 1 2 0 2 3), in one colour.
bool UprightQuadAt(const SDL_Vertex* v, const int* index, int count) {
    if (count < 6) {
        return false;
    }
    int q = index[0];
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
    return c[1].position.y == c[0].position.y && c[3].position.x == c[0].position.x &&
           c[2].position.x == c[1].position.x && c[2].position.y == c[3].position.y &&
           c[1].position.x > c[0].position.x && c[3].position.y > c[0].position.y &&
           c[1].tex_coord.y == c[0].tex_coord.y && c[3].tex_coord.x == c[0].tex_coord.x &&
           c[2].tex_coord.x == c[1].tex_coord.x && c[2].tex_coord.y == c[3].tex_coord.y;
}

// An upright picture quad (the round end of a line on the disc) as its two triangles draw it: the pixels
// whose centres lie inside, each the nearest texel times the colour; a run of the same texel is blended
// once and an opaque one simply stored.
void DrawUprightQuad(const SDL_Surface& picture, const SDL_Vertex c[4], SDL_Surface& target,
                     const SDL_Rect& clip) {
    float x0 = c[0].position.x, x1 = c[1].position.x, y0 = c[0].position.y, y1 = c[3].position.y;
    SDL_Rect surfaceRect{0, 0, target.w, target.h}, inClip;
    if (!SDL_IntersectRect(&clip, &surfaceRect, &inClip)) {
        return;
    }
    int left = std::max(inClip.x, int(std::ceil(x0 - 0.5f))),
        right = std::min(inClip.x + inClip.w, int(std::ceil(x1 - 0.5f)));
    int top = std::max(inClip.y, int(std::ceil(y0 - 0.5f))),
        bottom = std::min(inClip.y + inClip.h, int(std::ceil(y1 - 0.5f)));
    if (left >= right || top >= bottom) {
        return;
    }
    Blender blend{ChannelsOf(*picture.format), ChannelsOf(*target.format)};
    const SDL_Color tint = c[0].color;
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

}  // namespace

bool DrawTriangles(const DisplayList& list, const DrawOp& op, const SoftwareTarget& target,
                   const SDL_Rect& clip) {
    if (!target.surface || op.indexCount % 3 != 0) {
        return false;
    }
    const SDL_Surface* picture = nullptr;
    if (op.texture) {
        picture = target.pixelsOf ? target.pixelsOf(op.texture) : nullptr;
        if (!picture) {
            return false;
        }
    }
    const SDL_Vertex* v = list.vertices.data() + op.firstVertex;
    const int* index = list.indices.data() + op.firstIndex;
    for (int i = 0; i < op.indexCount; ++i) {
        if (index[i] < 0 || index[i] >= op.vertexCount) {
            return false;
        }
    }
    LockedTarget locked(target, clip);
    const SDL_Rect& viewport = locked.viewport;
    for (int i = 0; i < op.indexCount; i += 3) {
        if (picture && UprightQuadAt(v, index + i, op.indexCount - i)) {
            SDL_Vertex corners[4];
            for (int k = 0; k < 4; ++k) {
                corners[k] = v[index[i] + k];
                corners[k].position.x += float(viewport.x);
                corners[k].position.y += float(viewport.y);
            }
            DrawUprightQuad(*picture, corners, locked.surface, locked.clip);
            i += 3;
            continue;
        }
        SDL_Vertex corners[3];
        for (int k = 0; k < 3; ++k) {
            corners[k] = v[index[i + k]];
            corners[k].position.x += float(viewport.x);
            corners[k].position.y += float(viewport.y);
        }
        DrawTriangle(picture, corners, locked.surface, locked.clip);
    }
    return true;
}

}  // namespace zx::sdl
