/*
 * Plays a display list in order straight into a surface's memory. Each call is finished before the
 * next begins, because later ones blend over what earlier ones left. Copies go to SDL's scaled
 * blit or to DrawParallelogram, geometry to DrawQuads with DrawTriangles as the fallback, and
 * fills are blended here. A call that fails marks the result false without stopping the rest.
 */
#include "platform/sdl/render/SurfaceReplay.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/render/HelperThread.h"
#include "platform/sdl/render/SoftwareQuads.h"

namespace zx::sdl {
namespace {

// SDL's software renderer truncates a copy's or a box's place and size to whole pixels.
SDL_Rect Truncated(const SDL_FRect& r) {
    // Place and size are cut separately: x 10.6 with width 5.6 becomes 10 and 5, ending at 15
    // although the sum is 16.2.
    return {int(r.x), int(r.y), int(r.w), int(r.h)};
}

bool Untinted(SDL_Color tint) {
    return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
}

bool CopyInto(const DrawOp& op, const SDL_Surface& picture, SDL_Surface& target) {
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureBlendMode(op.texture, &blend);
    SDL_GetTextureScaleMode(op.texture, &scale);
    if (blend == SDL_BLENDMODE_NONE && scale == SDL_ScaleModeNearest && Untinted(op.tint) &&
        op.flip == SDL_FLIP_NONE) {
        // An opaque picture sampled at the nearest texel replaces what is under it, as the renderer does.
        auto* source = const_cast<SDL_Surface*>(&picture);
        // The blit obeys the blend mode of the source surface, not the texture's, so it is
        // switched off for this one call and put back afterwards.
        SDL_BlendMode kept = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(source, &kept);
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_Rect src = op.src, dst = Truncated(op.dst);
        int result = SDL_BlitScaled(source, &src, &target, &dst);
        SDL_SetSurfaceBlendMode(source, kept);
        return result == 0;
    }
    const SDL_FRect& d = op.dst;
    float left = d.x, right = d.x + d.w, top = d.y, bottom = d.y + d.h;
    // Flipping swaps the target edges and leaves the texture coordinates alone: x 10 with width 20
    // puts the picture's left column at 30 and its right one at 10.
    if (op.flip & SDL_FLIP_HORIZONTAL) {
        std::swap(left, right);
    }
    if (op.flip & SDL_FLIP_VERTICAL) {
        std::swap(top, bottom);
    }
    const SDL_FPoint corners[3] = {{left, top}, {right, top}, {left, bottom}};
    const float w = float(picture.w), h = float(picture.h);
    // Fractions of the whole picture: a source at 16, 32 wide, in a picture of 64 runs from 0.25
    // to 0.75.
    const float uv[4] = {float(op.src.x) / w, float(op.src.y) / h, float(op.src.x + op.src.w) / w,
                         float(op.src.y + op.src.h) / h};
    DrawParallelogram(picture, corners, uv, op.tint, target, SDL_Rect{0, 0, target.w, target.h});
    return true;
}

void FillInto(const DrawOp& op, SDL_Surface& target) {
    SDL_Rect box = Truncated(op.dst), all{0, 0, target.w, target.h};
    if (!SDL_IntersectRect(&box, &all, &box)) {
        return;
    }
    const SDL_PixelFormat& f = *target.format;
    const SDL_Color c = op.tint;
    // SDL_FillRect stores the colour without blending, which is right only for an opaque one.
    if (c.a == 255) {
        SDL_FillRect(&target, &box, SDL_MapRGBA(&f, c.r, c.g, c.b, 255));
        return;
    }
    const int keep = 255 - c.a;
    for (int y = box.y; y < box.y + box.h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + size_t(y) * size_t(target.pitch));
        for (int x = box.x; x < box.x + box.w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], &f, &r, &g, &b, &a);
            // Adding 127 rounds to the nearest: 255 at alpha 128 over 0 gives 32767 / 255 = 128.
            // The alpha below adds up the same way, 128 + 127 = 255, so an opaque surface stays
            // opaque.
            auto mix = [&](int over, int under) { return Uint8((over * c.a + under * keep + 127) / 255); };
            row[x] =
                SDL_MapRGBA(&f, mix(c.r, r), mix(c.g, g), mix(c.b, b), Uint8(c.a + (a * keep + 127) / 255));
        }
    }
}

}  // namespace

bool ReplayIntoSurface(const DisplayList& list, SDL_Surface& target,
                       const std::function<const SDL_Surface*(SDL_Texture*)>& pixelsOf,
                       HelperThread* helper) {
    // Pixels are read and written directly as 32-bit values, without locking the surface.
    if (target.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&target)) {
        return false;
    }
    SoftwareTarget software{&target, SDL_Rect{0, 0, target.w, target.h}, pixelsOf};
    const SDL_Rect all{0, 0, target.w, target.h};
    bool whole = true;
    for (const DrawOp& op : list.ops) {
        switch (op.kind) {
            case DrawOp::Kind::Copy: {
                const SDL_Surface* picture = pixelsOf ? pixelsOf(op.texture) : nullptr;
                // `whole` stands last so that an earlier failure does not short-circuit the
                // drawing.
                whole = picture && CopyInto(op, *picture, target) && whole;
                break;
            }
            case DrawOp::Kind::Geometry: {
                auto draw = [&](const SDL_Rect& band) {
                    return DrawQuads(list, op, software, band) || DrawTriangles(list, op, software, band);
                };
                if (helper && all.h >= 2) {
                    // The lower band takes the odd row: 101 rows split into 50 and 51. No row is
                    // in both, and each task sets its own flag, so the two write nothing in
                    // common.
                    SDL_Rect upper{0, 0, all.w, all.h / 2}, lower{0, upper.h, all.w, all.h - upper.h};
                    bool drewLower = false, drewUpper = false;
                    helper->Share([&] { drewLower = draw(lower); }, [&] { drewUpper = draw(upper); });
                    whole = drewLower && drewUpper && whole;
                } else {
                    whole = draw(all) && whole;
                }
                break;
            }
            case DrawOp::Kind::Fill:
                FillInto(op, target);
                break;
        }
    }
    return whole;
}

}  // namespace zx::sdl
