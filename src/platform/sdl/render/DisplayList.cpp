#include "platform/sdl/render/DisplayList.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/render/SoftwareQuads.h"

namespace zx::sdl {

bool OpaqueArea(const DrawOp& op, SDL_Rect& inner) {
    if (op.tint.a != 255 ||
        (op.kind != DrawOp::Kind::Fill && (op.kind != DrawOp::Kind::Copy || !op.texture))) {
        return false;
    }
    if (op.kind == DrawOp::Kind::Copy) {
        // A picture without an alpha channel (a video frame) blended at full strength is opaque too.
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Uint32 format = 0;
        if (SDL_GetTextureBlendMode(op.texture, &blend) != 0 ||
            SDL_QueryTexture(op.texture, &format, nullptr, nullptr, nullptr) != 0) {
            return false;
        }
        bool seeThrough = SDL_ISPIXELFORMAT_ALPHA(format) || SDL_ISPIXELFORMAT_INDEXED(format);
        if (blend != SDL_BLENDMODE_NONE && (blend != SDL_BLENDMODE_BLEND || seeThrough)) {
            return false;
        }
    }
    // A destination on whole pixels is painted exactly. Else only the whole pixels inside it are surely
    // painted, less two at each edge: the software renderer truncates a copy's place and size to whole
    // pixels, and a copy cut to a clip starts and ends on fractions of its own.
    const SDL_FRect& d = op.dst;
    bool whole =
        d.x == std::floor(d.x) && d.y == std::floor(d.y) && d.w == std::floor(d.w) && d.h == std::floor(d.h);
    int margin = whole ? 0 : 2;
    int left = int(std::ceil(d.x)) + margin, top = int(std::ceil(d.y)) + margin;
    int right = int(std::floor(d.x + d.w)) - margin, bottom = int(std::floor(d.y + d.h)) - margin;
    inner = {left, top, right - left, bottom - top};
    return inner.w > 0 && inner.h > 0;
}

bool CoversOpaquely(const DrawOp& op, const SDL_Rect& area) {
    SDL_Rect inner;
    return OpaqueArea(op, inner) && inner.x <= area.x && inner.y <= area.y &&
           inner.x + inner.w >= area.x + area.w && inner.y + inner.h >= area.y + area.h;
}

namespace {

constexpr int kMinCoverSide = 64;

}  // namespace

std::vector<SDL_Rect> SplitAtCover(const DisplayList& list, const SDL_Rect& area) {
    for (size_t i = list.ops.size(); i-- > 0;) {
        SDL_Rect inner, covered;
        if (!OpaqueArea(list.ops[i], inner) || !SDL_IntersectRect(&inner, &area, &covered)) {
            continue;
        }
        // A small cover saves less than the calls its cut adds.
        if (covered.w < kMinCoverSide || covered.h < kMinCoverSide) {
            continue;
        }
        if (SDL_RectEquals(&covered, &area)) {
            return {area};
        }
        // The covered part, then the strips above and below it and those left and right of it.
        std::vector<SDL_Rect> parts{covered};
        int areaBottom = area.y + area.h, coveredBottom = covered.y + covered.h;
        int areaRight = area.x + area.w, coveredRight = covered.x + covered.w;
        auto add = [&](SDL_Rect r) {
            if (r.w > 0 && r.h > 0) {
                parts.push_back(r);
            }
        };
        add({area.x, area.y, area.w, covered.y - area.y});
        add({area.x, coveredBottom, area.w, areaBottom - coveredBottom});
        add({area.x, covered.y, covered.x - area.x, covered.h});
        add({coveredRight, covered.y, areaRight - coveredRight, covered.h});
        return parts;
    }
    return {area};
}

size_t FirstShown(const DisplayList& list, const SDL_Rect& area, size_t end) {
    for (size_t i = std::min(end, list.ops.size()); i-- > 0;) {
        if (CoversOpaquely(list.ops[i], area)) {
            return i;
        }
    }
    return 0;
}

bool CropCopy(const SDL_Rect& src, const SDL_FRect& dst, const SDL_Rect& area, int margin,
              SDL_Rect& croppedSrc, SDL_FRect& croppedDst) {
    if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) {
        return false;
    }
    float sx = dst.w / float(src.w), sy = dst.h / float(src.h);
    float left = std::max(dst.x, float(area.x)), right = std::min(dst.x + dst.w, float(area.x + area.w));
    float top = std::max(dst.y, float(area.y)), bottom = std::min(dst.y + dst.h, float(area.y + area.h));
    if (left >= right || top >= bottom) {
        return false;
    }
    int u0 = std::max(0, int(std::floor((left - dst.x) / sx)) - margin);
    int u1 = std::min(src.w, int(std::ceil((right - dst.x) / sx)) + margin);
    int v0 = std::max(0, int(std::floor((top - dst.y) / sy)) - margin);
    int v1 = std::min(src.h, int(std::ceil((bottom - dst.y) / sy)) + margin);
    croppedSrc = {src.x + u0, src.y + v0, u1 - u0, v1 - v0};
    croppedDst = {dst.x + float(u0) * sx, dst.y + float(v0) * sy, float(u1 - u0) * sx, float(v1 - v0) * sy};
    return true;
}

namespace {

bool Inside(const SDL_FRect& dst, const SDL_Rect& area) {
    return dst.x >= float(area.x) && dst.y >= float(area.y) && dst.x + dst.w <= float(area.x + area.w) &&
           dst.y + dst.h <= float(area.y + area.h);
}

// The software renderer places a copy at its position and size each cut to whole pixels: a cut copy that
// keeps the picture's right or bottom edge ends on the same pixel as the whole copy would.
void KeepFarEdges(const DrawOp& op, const SDL_Rect& src, SDL_FRect& dst) {
    if (src.x + src.w == op.src.x + op.src.w) {
        dst.w = float(int(op.dst.x) + int(op.dst.w) - int(dst.x));
    }
    if (src.y + src.h == op.src.y + op.src.h) {
        dst.h = float(int(op.dst.y) + int(op.dst.h) - int(dst.y));
    }
}

void Copy(SDL_Renderer* renderer, const DrawOp& op, const SDL_Rect* clip, const SoftwareTarget* software) {
    SDL_SetTextureColorMod(op.texture, op.tint.r, op.tint.g, op.tint.b);
    SDL_SetTextureAlphaMod(op.texture, op.tint.a);
    Uint32 format = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (SDL_QueryTexture(op.texture, &format, nullptr, nullptr, nullptr) == 0 &&
        !SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_INDEXED(format) &&
        SDL_GetTextureBlendMode(op.texture, &blend) == 0 &&
        (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_NONE)) {
        // A picture without alpha at full strength is a plain copy; faded, it is blended.
        SDL_SetTextureBlendMode(op.texture, op.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_Rect src;
    SDL_FRect dst;
    if (software && software->surface && clip && op.flip == SDL_FLIP_NONE && !Inside(op.dst, *clip) &&
        CropCopy(op.src, op.dst, *clip, 1, src, dst)) {
        // One texel more each side keeps filtering at the cut as it is uncut; past the window's own
        // pixels there is nothing to keep.
        SDL_Rect surface{-software->viewport.x, -software->viewport.y, software->surface->w,
                         software->surface->h};
        if (Inside(dst, surface) || CropCopy(SDL_Rect(src), SDL_FRect(dst), surface, 0, src, dst)) {
            KeepFarEdges(op, src, dst);
            SDL_RenderCopyF(renderer, op.texture, &src, &dst);
        }
        return;
    }
    SDL_RenderCopyExF(renderer, op.texture, &op.src, &op.dst, 0.0, nullptr, op.flip);
}

}  // namespace

void Replay(SDL_Renderer* renderer, const DisplayList& list, const SDL_Rect* clip,
            const SoftwareTarget* software, size_t first, size_t end) {
    for (size_t i = first; i < std::min(end, list.ops.size()); ++i) {
        const DrawOp& op = list.ops[i];
        if (clip && !SDL_HasIntersection(clip, &op.bounds)) {
            continue;
        }
        switch (op.kind) {
            case DrawOp::Kind::Copy:
                Copy(renderer, op, clip, software);
                break;
            case DrawOp::Kind::Geometry:
                if (software && clip) {
                    // What SDL has queued goes first, keeping the order of the calls.
                    SDL_RenderFlush(renderer);
                    if (DrawQuads(list, op, *software, *clip) || DrawTriangles(list, op, *software, *clip)) {
                        break;
                    }
                }
                if (op.texture) {
                    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(op.texture, 255);
                }
                SDL_RenderGeometry(renderer, op.texture, list.vertices.data() + op.firstVertex,
                                   op.vertexCount, list.indices.data() + op.firstIndex, op.indexCount);
                break;
            case DrawOp::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer,
                                           op.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, op.tint.r, op.tint.g, op.tint.b, op.tint.a);
                SDL_RenderFillRectF(renderer, &op.dst);
                break;
        }
    }
}

}  // namespace zx::sdl
