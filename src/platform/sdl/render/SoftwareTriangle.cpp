#include "platform/sdl/render/SoftwareTriangle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/sdl/render/PixelBlend.h"

namespace zx::sdl {
namespace {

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

// A triangle that samples one texel everywhere (the body of a line, on the disc's solid centre) is that
// texel's colour times its own: no texture to read per pixel. Fills `flat` and says so.
bool FlattenSingleTexel(const SDL_Surface& picture, const SDL_Vertex corners[3], SDL_Vertex flat[3]) {
    if (!std::all_of(corners, corners + 3, [&](const SDL_Vertex& c) {
            return c.tex_coord.x == corners[0].tex_coord.x && c.tex_coord.y == corners[0].tex_coord.y;
        })) {
        return false;
    }
    Channels in = ChannelsOf(*picture.format);
    int tu = std::clamp(int(corners[0].tex_coord.x * float(picture.w)), 0, picture.w - 1);
    int tv = std::clamp(int(corners[0].tex_coord.y * float(picture.h)), 0, picture.h - 1);
    Uint32 texel = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture.pixels) +
                                                   size_t(tv) * size_t(picture.pitch))[tu];
    for (int k = 0; k < 3; ++k) {
        flat[k] = corners[k];
        SDL_Color& c = flat[k].color;
        c.r = Uint8(Scale255(c.r, int((texel >> in.r) & 0xFF)));
        c.g = Uint8(Scale255(c.g, int((texel >> in.g) & 0xFF)));
        c.b = Uint8(Scale255(c.b, int((texel >> in.b) & 0xFF)));
        c.a = Uint8(in.a < 0 ? c.a : Scale255(c.a, int((texel >> in.a) & 0xFF)));
    }
    return true;
}

// An attribute w0 * at(v0) + w1 * at(v1) + w2 * at(v2), weights e_i / area: k[0] * x + k[1] * y + k[2].
using Plane = std::array<float, 3>;

// A triangle ready to draw: clockwise, its edges, the pixels it can touch, and its attributes as planes.
class TriangleSetup {
  public:
    // False when it has no area or no pixel inside `clip`.
    bool Make(const SDL_Surface* picture, const SDL_Vertex corners[3], const SDL_Surface& target,
              const SDL_Rect& clip) {
        SDL_FPoint p0 = corners[0].position, p1 = corners[1].position, p2 = corners[2].position;
        float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        if (std::abs(area) < 1e-6f) {
            return false;
        }
        // Clockwise on screen (y down) so that every edge function is positive inside.
        const SDL_Vertex* v[3] = {&corners[0], &corners[1], &corners[2]};
        if (area < 0) {
            std::swap(v[1], v[2]);
            std::swap(p1, p2);
            area = -area;
        }
        e0 = EdgeOf(p1, p2);
        e1 = EdgeOf(p2, p0);
        e2 = EdgeOf(p0, p1);
        SDL_Rect box{int(std::floor(std::min({p0.x, p1.x, p2.x}))),
                     int(std::floor(std::min({p0.y, p1.y, p2.y}))), 0, 0};
        box.w = int(std::ceil(std::max({p0.x, p1.x, p2.x}))) - box.x + 1;
        box.h = int(std::ceil(std::max({p0.y, p1.y, p2.y}))) - box.y + 1;
        SDL_Rect surfaceRect{0, 0, target.w, target.h}, inClip;
        if (!SDL_IntersectRect(&clip, &surfaceRect, &inClip) || !SDL_IntersectRect(&box, &inClip, &drawn)) {
            return false;
        }
        auto plane = [&](auto get) {
            float a0 = get(*v[0]), a1 = get(*v[1]), a2 = get(*v[2]);
            return Plane{(e0.a * a0 + e1.a * a1 + e2.a * a2) / area,
                         (e0.b * a0 + e1.b * a1 + e2.b * a2) / area,
                         (e0.c * a0 + e1.c * a1 + e2.c * a2) / area};
        };
        r = plane([](const SDL_Vertex& x) { return float(x.color.r); });
        g = plane([](const SDL_Vertex& x) { return float(x.color.g); });
        b = plane([](const SDL_Vertex& x) { return float(x.color.b); });
        a = plane([](const SDL_Vertex& x) { return float(x.color.a); });
        tw = picture ? picture->w : 1;
        th = picture ? picture->h : 1;
        u = plane([&](const SDL_Vertex& x) { return x.tex_coord.x * float(tw); });
        t = plane([&](const SDL_Vertex& x) { return x.tex_coord.y * float(th); });
        first = v[0]->color;
        uniform = !picture && std::all_of(v, v + 3, [&](const SDL_Vertex* c) {
            return std::memcmp(&c->color, &first, sizeof first) == 0;
        });
        return true;
    }

    // The run [from, to) of the row through `py` inside all three edges, found a pixel wider each side,
    // then trimmed at both ends by the exact test; a row of a convex triangle is one run, so the pixels
    // between its ends need no test. Two triangles sharing an edge agree on it exactly: each end is the
    // same test.
    void RunOfRow(float py, int& from, int& to) const {
        from = drawn.x;
        to = drawn.x + drawn.w;
        for (const Edge* e : {&e0, &e1, &e2}) {
            NarrowToInside(*e, py, from, to);
        }
        while (from < to && !Inside(from, py)) {
            ++from;
        }
        while (to > from && !Inside(to - 1, py)) {
            --to;
        }
    }

    Edge e0, e1, e2;
    SDL_Rect drawn;
    Plane r, g, b, a, u, t;
    int tw = 1, th = 1;
    SDL_Color first;       // the first corner's colour
    bool uniform = false;  // one colour all over (the solid middle of a line) and no picture

  private:
    bool Inside(int x, float py) const {
        float px = float(x) + 0.5f;
        float w0 = e0.a * px + e0.b * py + e0.c, w1 = e1.a * px + e1.b * py + e1.c,
              w2 = e2.a * px + e2.b * py + e2.c;
        return !(w0 < 0 || w1 < 0 || w2 < 0 || (w0 == 0 && !e0.topLeft) || (w1 == 0 && !e1.topLeft) ||
                 (w2 == 0 && !e2.topLeft));
    }
};

// The pixels [from, to) of a row with colours and texels interpolated from the span's first pixel.
void ShadeRun(const TriangleSetup& s, const SDL_Surface* picture, const Blender& blend, float py, int from,
              int to, Uint32* row) {
    const auto* texels = picture ? static_cast<const Uint8*>(picture->pixels) : nullptr;
    float start = float(from) + 0.5f;
    auto at = [&](const Plane& k) { return k[0] * start + k[1] * py + k[2]; };
    float fr = at(s.r), fg = at(s.g), fb = at(s.b), fa = at(s.a), fu = at(s.u), fv = at(s.t);
    for (int x = from; x < to;
         ++x, fr += s.r[0], fg += s.g[0], fb += s.b[0], fa += s.a[0], fu += s.u[0], fv += s.t[0]) {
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
        int tu = std::clamp(int(fu), 0, s.tw - 1), tv = std::clamp(int(fv), 0, s.th - 1);
        Uint32 texel = reinterpret_cast<const Uint32*>(texels + size_t(tv) * size_t(picture->pitch))[tu];
        row[x] = blend.Over(texel, cr, cg, cb, ca, row[x]);
    }
}

// The pixels [from, to) of a row in one colour: a plain store when opaque.
void FillRun(SDL_Color colour, const Blender& blend, int from, int to, Uint32* row) {
    if (colour.a == 255) {
        std::fill(row + from, row + to, blend.Mix(colour.r, colour.g, colour.b, 255, 0));
        return;
    }
    for (int x = from; x < to; ++x) {
        row[x] = blend.Mix(colour.r, colour.g, colour.b, colour.a, row[x]);
    }
}

}  // namespace

void DrawTriangle(const SDL_Surface* picture, const SDL_Vertex corners[3], SDL_Surface& target,
                  const SDL_Rect& clip) {
    if (target.format->BytesPerPixel != 4 || (picture && picture->format->BytesPerPixel != 4)) {
        return;
    }
    SDL_Vertex flat[3];
    if (picture && FlattenSingleTexel(*picture, corners, flat)) {
        corners = flat;
        picture = nullptr;
    }
    TriangleSetup setup;
    if (!setup.Make(picture, corners, target, clip) || (setup.uniform && setup.first.a == 0)) {
        return;
    }
    Blender blend{picture ? ChannelsOf(*picture->format) : Channels{0, 0, 0, -1}, ChannelsOf(*target.format)};
    for (int y = setup.drawn.y; y < setup.drawn.y + setup.drawn.h; ++y) {
        float py = float(y) + 0.5f;
        int from, to;
        setup.RunOfRow(py, from, to);
        if (from >= to) {
            continue;
        }
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + size_t(y) * size_t(target.pitch));
        if (setup.uniform) {
            FillRun(setup.first, blend, from, to, row);
        } else {
            ShadeRun(setup, picture, blend, py, from, to, row);
        }
    }
}

}  // namespace zx::sdl
