#include "platform/sdl/render/SoftwareParallelogram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/sdl/render/PixelBlend.h"

namespace zx::sdl {
namespace {

// Texel positions step along a row in 16.16 fixed point: no conversion from float per pixel.
constexpr float kFixed = 65536.0f;

// The parallelogram p = c0 + s * (c1 - c0) + t * (c2 - c0) inverted: s and t of a target point, each
// linear in x and y.
struct Inverse {
    float sx, sy, tx, ty;
    float originX, originY;
};

// False when the parallelogram has no area.
bool InverseOf(const SDL_FPoint corners[3], Inverse& inverse) {
    float ax = corners[1].x - corners[0].x, ay = corners[1].y - corners[0].y;
    float bx = corners[2].x - corners[0].x, by = corners[2].y - corners[0].y;
    float det = ax * by - ay * bx;
    if (std::abs(det) < 1e-6f) {
        return false;
    }
    inverse = {by / det, -bx / det, -ay / det, ax / det, corners[0].x, corners[0].y};
    return true;
}

// The pixels of the target the parallelogram can touch, inside `clip`; false when there are none.
bool AreaOf(const SDL_FPoint corners[3], const SDL_Surface& target, const SDL_Rect& clip, SDL_Rect& area) {
    float bx = corners[2].x - corners[0].x, by = corners[2].y - corners[0].y;
    float xs[4] = {corners[0].x, corners[1].x, corners[2].x, corners[1].x + bx};
    float ys[4] = {corners[0].y, corners[1].y, corners[2].y, corners[1].y + by};
    SDL_Rect box{int(std::floor(*std::min_element(xs, xs + 4))),
                 int(std::floor(*std::min_element(ys, ys + 4))), 0, 0};
    box.w = int(std::ceil(*std::max_element(xs, xs + 4))) - box.x;
    box.h = int(std::ceil(*std::max_element(ys, ys + 4))) - box.y;
    SDL_Rect surfaceRect{0, 0, target.w, target.h}, inClip;
    return SDL_IntersectRect(&clip, &surfaceRect, &inClip) && SDL_IntersectRect(&box, &inClip, &area);
}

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

// The run [from, to) of pixels of one row inside the parallelogram, given s and t at x = 0 of the row.
// A row of a convex shape is one run; its ends are found exactly here, once a row.
void RunOfRow(const Inverse& m, float sRow, float tRow, int& from, int& to) {
    NarrowToUnit(sRow, m.sx, from, to);
    NarrowToUnit(tRow, m.tx, from, to);
    auto inside = [&](int x) {
        float s = sRow + m.sx * float(x), t = tRow + m.tx * float(x);
        return s >= 0 && s < 1 && t >= 0 && t < 1;
    };
    while (from < to && !inside(from)) {
        ++from;
    }
    while (to > from && !inside(to - 1)) {
        --to;
    }
}

// A colour premultiplied by its alpha, each channel 0..255.
struct Premultiplied {
    int alpha, r, g, b;
};

// How the picture's texels become the target's pixels: where the channels sit, the tint, and whether
// texels are filtered.
class PictureShader {
  public:
    PictureShader(const SDL_Surface& picture, SDL_Color tint, const SDL_PixelFormat& targetFormat)
        : in_(ChannelsOf(*picture.format)),
          out_(ChannelsOf(targetFormat)),
          tr_(tint.r),
          tg_(tint.g),
          tb_(tint.b),
          ta_(tint.a),
          untinted_(tr_ == 255 && tg_ == 255 && tb_ == 255),
          // A see-through picture (a glow, a fade) shows its edges faintly: it takes the nearest texel,
          // which costs a quarter of filtering.
          next_(ta_ == 255 ? 1 : 0),
          lastU_(picture.w - 1),
          lastV_(picture.h - 1),
          texels_(static_cast<const Uint8*>(picture.pixels)),
          texelPitch_(size_t(picture.pitch)),
          solidAlpha_(out_.a >= 0 ? Uint32(0xFF) << out_.a : 0),
          sameOrder_(in_.r == out_.r && in_.g == out_.g && in_.b == out_.b),
          colourBits_((Uint32(0xFF) << in_.r) | (Uint32(0xFF) << in_.g) | (Uint32(0xFF) << in_.b)) {}

    // Filtered texel centres sit half a texel in.
    float Half() const { return next_ ? 0.5f : 0.0f; }

    // The pixel `dst` with the picture at the 16.16 texel position (fixedU, fixedV) over it.
    void Shade(Uint32& dst, int32_t fixedU, int32_t fixedV) const {
        Premultiplied colour;
        if (Sample(fixedU, fixedV, dst, colour)) {
            Blend(colour, dst);
        }
    }

  private:
    // Bilinear between the four nearest texels, weighed in premultiplied colour so that a see-through
    // texel's colour never bleeds in: a slightly turned picture keeps straight edges straight. False when
    // there is nothing left to blend: the texels are clear, or solid and stored into `dst` already.
    bool Sample(int32_t fixedU, int32_t fixedV, Uint32& dst, Premultiplied& colour) const {
        int iu = fixedU >> 16, iv = fixedV >> 16;
        int wu = (fixedU >> 8) & 0xFF, wv = (fixedV >> 8) & 0xFF;
        int ua = std::clamp(iu, 0, lastU_), ub = std::clamp(iu + next_, 0, lastU_);
        const auto* rowA =
            reinterpret_cast<const Uint32*>(texels_ + size_t(std::clamp(iv, 0, lastV_)) * texelPitch_);
        const auto* rowB = reinterpret_cast<const Uint32*>(
            texels_ + size_t(std::clamp(iv + next_, 0, lastV_)) * texelPitch_);
        const Uint32 quad[4] = {rowA[ua], rowA[ub], rowB[ua], rowB[ub]};
        if (quad[0] == quad[1] && quad[0] == quad[2] && quad[0] == quad[3]) {
            return SampleFlat(quad[0], dst, colour);
        }
        if (in_.a < 0 || ((quad[0] & quad[1] & quad[2] & quad[3]) >> in_.a & 0xFF) == 0xFF) {
            return SampleSolid(quad, wu, wv, dst, colour);
        }
        colour = Weighed(quad, wu, wv);
        return true;
    }

    // Inside a flat area (or a clear one) there is nothing to weigh; a solid one at full strength simply
    // replaces what is there.
    bool SampleFlat(Uint32 texel, Uint32& dst, Premultiplied& colour) const {
        int alpha = in_.a < 0 ? 255 : int((texel >> in_.a) & 0xFF);
        if (alpha == 0) {
            return false;
        }
        if (alpha == 255 && ta_ == 255 && untinted_) {
            dst = Solid(texel);
            return false;
        }
        colour = {alpha, Scale255(int((texel >> in_.r) & 0xFF), alpha),
                  Scale255(int((texel >> in_.g) & 0xFF), alpha),
                  Scale255(int((texel >> in_.b) & 0xFF), alpha)};
        return true;
    }

    // Four solid texels (shading inside a picture): nothing to premultiply, and every channel is weighed at
    // once, two to a word.
    bool SampleSolid(const Uint32 quad[4], int wu, int wv, Uint32& dst, Premultiplied& colour) const {
        Uint32 mixed = Lerp(Lerp(quad[0], quad[1], wu), Lerp(quad[2], quad[3], wu), wv);
        if (ta_ == 255 && untinted_) {
            dst = Solid(mixed);
            return false;
        }
        colour = {255, int((mixed >> in_.r) & 0xFF), int((mixed >> in_.g) & 0xFF),
                  int((mixed >> in_.b) & 0xFF)};
        return true;
    }

    Premultiplied Weighed(const Uint32 quad[4], int wu, int wv) const {
        const int weight[4] = {(256 - wu) * (256 - wv), wu * (256 - wv), (256 - wu) * wv, wu * wv};
        int sa = 0, sr = 0, sg = 0, sb = 0;
        for (int k = 0; k < 4; ++k) {
            int ka = in_.a < 0 ? 255 : int((quad[k] >> in_.a) & 0xFF);
            int w = weight[k] * ka;
            sa += w;
            sr += (w >> 8) * int((quad[k] >> in_.r) & 0xFF);
            sg += (w >> 8) * int((quad[k] >> in_.g) & 0xFF);
            sb += (w >> 8) * int((quad[k] >> in_.b) & 0xFF);
        }
        // sa is alpha * 65536; the colours are premultiplied, * 65536 as well.
        return {(sa + 32768) >> 16, (sr + 32768) >> 16, (sg + 32768) >> 16, (sb + 32768) >> 16};
    }

    // The tinted colour over `dst`.
    void Blend(Premultiplied c, Uint32& dst) const {
        if (ta_ != 255) {
            c = {Scale255(c.alpha, ta_), Scale255(c.r, ta_), Scale255(c.g, ta_), Scale255(c.b, ta_)};
        }
        if (c.alpha == 0) {
            return;
        }
        if (!untinted_) {
            c.r = Scale255(c.r, tr_);
            c.g = Scale255(c.g, tg_);
            c.b = Scale255(c.b, tb_);
        }
        int keep = 255 - c.alpha;
        int dr = int((dst >> out_.r) & 0xFF), dg = int((dst >> out_.g) & 0xFF),
            db = int((dst >> out_.b) & 0xFF);
        Uint32 value = Uint32(std::min(255, c.r + Scale255(dr, keep))) << out_.r |
                       Uint32(std::min(255, c.g + Scale255(dg, keep))) << out_.g |
                       Uint32(std::min(255, c.b + Scale255(db, keep))) << out_.b;
        if (out_.a >= 0) {
            value |= Uint32(c.alpha + Scale255(int((dst >> out_.a) & 0xFF), keep)) << out_.a;
        }
        dst = value;
    }

    // A solid colour of the picture as the target's pixel: where the picture and the target keep red, green
    // and blue alike, the texel is stored as it is.
    Uint32 Solid(Uint32 texel) const {
        return sameOrder_ ? (texel & colourBits_) | solidAlpha_
                          : ((texel >> in_.r) & 0xFF) << out_.r | ((texel >> in_.g) & 0xFF) << out_.g |
                                ((texel >> in_.b) & 0xFF) << out_.b | solidAlpha_;
    }

    const Channels in_, out_;
    const int tr_, tg_, tb_, ta_;
    const bool untinted_;
    const int next_;
    const int lastU_, lastV_;
    const Uint8* const texels_;
    const size_t texelPitch_;
    const Uint32 solidAlpha_;
    const bool sameOrder_;
    const Uint32 colourBits_;
};

}  // namespace

void DrawParallelogram(const SDL_Surface& picture, const SDL_FPoint corners[3], const float uv[4],
                       SDL_Color tint, SDL_Surface& target, const SDL_Rect& clip) {
    if (picture.format->BytesPerPixel != 4 || target.format->BytesPerPixel != 4 || tint.a == 0) {
        return;
    }
    Inverse m;
    SDL_Rect area;
    if (!InverseOf(corners, m) || !AreaOf(corners, target, clip, area)) {
        return;
    }
    const PictureShader shader(picture, tint, *target.format);
    const float u0 = uv[0] * picture.w, du = (uv[2] - uv[0]) * picture.w;
    const float v0 = uv[1] * picture.h, dv = (uv[3] - uv[1]) * picture.h;
    const float half = shader.Half();
    const int32_t stepU = int32_t(std::lround(m.sx * du * kFixed)),
                  stepV = int32_t(std::lround(m.tx * dv * kFixed));
    // s and t lie in [0, 1) inside, so the texel positions are above -1 and a shift floors them; the
    // shader's clamps keep any rounding at the edges inside the picture.
    auto fixedAt = [&](float origin, float span, float unit) {
        return int32_t(std::lround((origin + unit * span - half) * kFixed));
    };
    for (int y = area.y; y < area.y + area.h; ++y) {
        // s and t along the row are linear in x: s = sRow + sx * x.
        float py = y + 0.5f - m.originY;
        float sRow = m.sx * (0.5f - m.originX) + m.sy * py;
        float tRow = m.tx * (0.5f - m.originX) + m.ty * py;
        int from = area.x, to = area.x + area.w;
        RunOfRow(m, sRow, tRow, from, to);
        if (from >= to) {
            continue;
        }
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + size_t(y) * size_t(target.pitch));
        int32_t fixedU = fixedAt(u0, du, sRow + m.sx * float(from));
        int32_t fixedV = fixedAt(v0, dv, tRow + m.tx * float(from));
        for (int x = from; x < to; ++x, fixedU += stepU, fixedV += stepV) {
            shader.Shade(row[x], fixedU, fixedV);
        }
    }
}

}  // namespace zx::sdl
