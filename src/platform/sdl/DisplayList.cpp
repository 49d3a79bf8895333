/*
 * Draws a recorded display list through SDL in its recorded order, with a software path for quads
 * when a target for it is given.
 */
#include "platform/sdl/DisplayList.h"

#include "platform/sdl/SoftwareQuads.h"

namespace zx::sdl {

void Replay(SDL_Renderer* renderer, const DisplayList& list, const SDL_Rect* clip,
            const SoftwareTarget* software) {
    for (const DrawOp& op : list.ops) {
        // The clip only skips operations that miss it. Cutting the others at its edge is left to
        // the renderer's clip rectangle, which the caller sets.
        if (clip && !SDL_HasIntersection(clip, &op.bounds)) {
            continue;
        }
        switch (op.kind) {
            case DrawOp::Kind::Copy:
                SDL_SetTextureColorMod(op.texture, op.tint.r, op.tint.g, op.tint.b);
                SDL_SetTextureAlphaMod(op.texture, op.tint.a);
                SDL_RenderCopyExF(renderer, op.texture, &op.src, &op.dst, 0.0, nullptr, op.flip);
                break;
            case DrawOp::Kind::Geometry:
                if (software && clip) {
                    // What SDL has queued goes first, keeping the order of the calls.
                    SDL_RenderFlush(renderer);
                    // When the software path declines, the operation goes on to SDL below.
                    if (DrawQuads(list, op, *software, *clip)) {
                        break;
                    }
                }
                // Colour and alpha modulation stay on a texture between calls, so a tint left by
                // an earlier Copy is reset here.
                if (op.texture) {
                    SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(op.texture, 255);
                }
                // Indices count from firstVertex, not from the list's start: with firstVertex 8,
                // index 0 means vertex 8.
                SDL_RenderGeometry(renderer, op.texture, list.vertices.data() + op.firstVertex,
                                   op.vertexCount, list.indices.data() + op.firstIndex, op.indexCount);
                break;
            case DrawOp::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, op.tint.r, op.tint.g, op.tint.b, op.tint.a);
                SDL_RenderFillRectF(renderer, &op.dst);
                break;
        }
    }
}

}  // namespace zx::sdl
