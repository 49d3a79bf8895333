// Byte arithmetic the software rasterisers share: where each channel sits in a 32-bit pixel, division by
// 255 without dividing, and a tinted texel blended over what a pixel holds.
#pragma once

#include <SDL.h>

namespace zx::sdl {

struct Channels {
    int r, g, b, a;  // shifts; a < 0 when there is no alpha
};

inline Channels ChannelsOf(const SDL_PixelFormat& f) {
    return {f.Rshift, f.Gshift, f.Bshift, f.Amask ? f.Ashift : -1};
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

}  // namespace zx::sdl
