/*
 * Turns quads, lines, discs and gradients into a list of draw calls, each with the bounds and hash
 * that frame comparison needs. Consecutive triangles with the same texture gather in one open
 * batch, which sits last in list_ until CloseBatch finishes it. Copies and fills therefore close
 * the batch before adding themselves, which also keeps the drawing order. Nothing reaches the
 * renderer until Flush replays the list; TakeFrame hands the list to the caller instead.
 */
#include "platform/sdl/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/render/ContentHash.h"

namespace zx::sdl {
namespace {

// Out-of-range values are clamped before scaling, so 2.0 gives 255; 0.5 gives 127.5, rounded to
// 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_Vertex Vertex(Vector2 p, SDL_Color color, float u = 0, float v = 0) {
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, color, SDL_FPoint{u, v}};
}

// Filtering reaches a pixel past a picture's edge; the bounds cover it.
SDL_Rect Cover(float left, float top, float right, float bottom) {
    // Edges go outwards to whole pixels, then one further: 10.2 to 20.0 becomes 9 to 21, 12 wide.
    int x0 = static_cast<int>(std::floor(left)) - 1, y0 = static_cast<int>(std::floor(top)) - 1;
    int x1 = static_cast<int>(std::ceil(right)) + 1, y1 = static_cast<int>(std::ceil(bottom)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SDL_Color ToSdl(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run while the renderer still exists, because destroying an SDL renderer frees its textures
// too.
Painter::~Painter() {
    SDL_DestroyTexture(dot_);
    SDL_DestroyTexture(disc_);
    SDL_DestroyTexture(gradient_);
    SDL_FreeSurface(dotPixels_);
    SDL_FreeSurface(discPixels_);
}

const SDL_Surface* Painter::PixelsOf(SDL_Texture* texture) const {
    // The null test matters: dot_ and disc_ are null until first asked for, and a null texture
    // would match them. The surfaces stay owned by the painter.
    if (texture && texture == dot_) {
        return dotPixels_;
    }
    if (texture && texture == disc_) {
        return discPixels_;
    }
    return nullptr;
}

// Corners run top left, top right, bottom right, bottom left of the picture, and `uv` is left,
// top, right, bottom as fractions of the texture. The upright paths never read corners[2]; they
// take the shape to be a rectangle.
void Painter::Quad(SDL_Texture* texture, const std::array<Vector2, 4>& corners, Color color,
                   std::array<float, 4> uv) {
    SDL_Color tint = ToSdl(color);
    if (tint.a == 0) {
        return;
    }
    Vector2 across = corners[1] - corners[0];
    Vector2 down = corners[3] - corners[0];
    float width = across.Magnitude(), height = down.Magnitude();
    if (width < 0.01f || height < 0.01f) {
        return;
    }
    // An upright rectangle (mirrored or not) goes through the renderer's copy path, which the software
    // renderer blits much faster than triangles; a turned one it would rotate through a scratch surface on
    // every draw, so turned and sheared pictures go as triangles, which every renderer batches.
    bool upright = std::abs(across.y) <= 0.01f && std::abs(down.x) <= 0.01f;
    if (texture && upright) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // Both edges are rounded and then subtracted, so neighbouring parts of a texture meet
        // without gap or overlap: split at 0.5, a 65 texel width gives 0 to 33 and 33 to 65. The
        // size is at least one texel.
        SDL_Rect src{static_cast<int>(std::lround(uv[0] * tw)), static_cast<int>(std::lround(uv[1] * th)), 0,
                     0};
        src.w = std::max(1, static_cast<int>(std::lround(uv[2] * tw)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(uv[3] * th)) - src.y);
        // Working from the centre gives the right place for mirrored pictures too. With
        // corners[0].x = 50 and corners[1].x = 10 the width is 40 and the centre 30, so dst.x is
        // 10, and the negative across.x sets the horizontal flip.
        Vector2 center = corners[0] + (across + down) * 0.5f;
        SDL_FRect dst{center.x - width / 2, center.y - height / 2, width, height};
        // A whole picture drawn within a pixel of its own size lands on whole pixels at exactly that size,
        // so it is copied rather than resampled.
        bool whole = src.x == 0 && src.y == 0 && src.w == tw && src.h == th;
        // For a 64 texel picture drawn 64.6 wide around x = 100.3, dst.x becomes round(68.3) = 68
        // and the width 64. Both sides must be within a pixel of the texture's size.
        if (whole && std::abs(width - float(tw)) < 1 && std::abs(height - float(th)) < 1) {
            dst = {std::round(center.x - tw / 2.0f), std::round(center.y - th / 2.0f), float(tw), float(th)};
        }
        int flip = (across.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (down.y < 0 ? SDL_FLIP_VERTICAL : 0);
        DrawOp op;
        op.kind = DrawOp::Kind::Copy;
        op.texture = texture;
        op.tint = tint;
        op.src = src;
        op.dst = dst;
        op.flip = static_cast<SDL_RendererFlip>(flip);
        op.hash = ContentHash()
                      .Add(op.kind)
                      .Add(TextureId(texture))
                      .Add(tint)
                      .Add(src)
                      .Add(dst)
                      .Add(op.flip)
                      .Value();
        // The batch has to be closed first: CloseBatch takes the last call off the list, which
        // must still be the batch.
        CloseBatch();
        Keep(op, dst);
        return;
    }
    if (!texture && upright) {
        // A plain box is a filled rectangle: the whole pixels whose centres lie inside (one on an edge
        // counts on the left and top), and an opaque one hides what is under it.
        auto whole = [](float edge) { return std::ceil(edge - 0.5f); };
        float left = whole(std::min(corners[0].x, corners[1].x));
        float right = whole(std::max(corners[0].x, corners[1].x));
        float top = whole(std::min(corners[0].y, corners[3].y));
        float bottom = whole(std::max(corners[0].y, corners[3].y));
        // From 10.5 to 12.4 the box fills pixels 10 and 11. From 10.6 to 11.4 it holds no pixel
        // centre, both edges become 11 and nothing is drawn.
        if (right > left && bottom > top) {
            FillRect({left, top}, {right - left, bottom - top}, color);
        }
        return;
    }
    vertices_ = {Vertex(corners[0], tint, uv[0], uv[1]), Vertex(corners[1], tint, uv[2], uv[1]),
                 Vertex(corners[2], tint, uv[2], uv[3]), Vertex(corners[3], tint, uv[0], uv[3])};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    indices_ = {0, 1, 2, 0, 2, 3};
    Triangles(texture, vertices_, indices_);
}

// Appends to the open batch if it uses the same texture, else starts a new one. The incoming
// indices count from the start of `vertices`.
void Painter::Triangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                        const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) {
        return;
    }
    if (!batchOpen_ || list_.ops.back().texture != texture) {
        CloseBatch();
        DrawOp op;
        op.kind = DrawOp::Kind::Geometry;
        op.texture = texture;
        op.firstVertex = static_cast<int>(list_.vertices.size());
        op.firstIndex = static_cast<int>(list_.indices.size());
        list_.ops.push_back(op);
        batchOpen_ = true;
    }
    DrawOp& op = list_.ops.back();
    // Indices are shifted by the vertices already in the batch: a second quad's 0, 1, 2, 0, 2, 3
    // is stored as 4, 5, 6, 4, 6, 7.
    int base = op.vertexCount;
    list_.vertices.insert(list_.vertices.end(), vertices.begin(), vertices.end());
    for (int index : indices) {
        list_.indices.push_back(base + index);
    }
    op.vertexCount += static_cast<int>(vertices.size());
    op.indexCount += static_cast<int>(indices.size());
}

// Takes the batch off the list, measures and hashes it, and lets Keep put it back. Triangles
// refuses empty input, so there is at least one vertex to start the bounds from.
void Painter::CloseBatch() {
    if (!batchOpen_) {
        return;
    }
    batchOpen_ = false;
    DrawOp op = list_.ops.back();
    list_.ops.pop_back();
    const SDL_Vertex* first = list_.vertices.data() + op.firstVertex;
    float left = first->position.x, right = left, top = first->position.y, bottom = top;
    for (int i = 1; i < op.vertexCount; ++i) {
        const SDL_FPoint& p = first[i].position;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // The indices are relative to the batch, and its offsets in the shared arrays are left out, so
    // the same triangles hash alike even when earlier batches grew or shrank.
    op.hash = ContentHash()
                  .Add(op.kind)
                  .Add(TextureId(op.texture))
                  .Bytes(first, sizeof(SDL_Vertex) * size_t(op.vertexCount))
                  .Bytes(list_.indices.data() + op.firstIndex, sizeof(int) * size_t(op.indexCount))
                  .Value();
    if (!Keep(op, SDL_FRect{left, top, right - left, bottom - top})) {
        // The batch's vertices and indices are the last in the arrays, so shrinking to where it
        // began removes just those.
        list_.vertices.resize(size_t(op.firstVertex));
        list_.indices.resize(size_t(op.firstIndex));
    }
}

// Sets the bounds and adds the call, or returns false if it lies wholly outside the area. With no
// area set (a width or height of 0) nothing is dropped.
bool Painter::Keep(DrawOp& op, const SDL_FRect& area) {
    op.bounds = Cover(area.x, area.y, area.x + area.w, area.y + area.h);
    SDL_Rect all{0, 0, width_, height_};
    if (width_ > 0 && height_ > 0 && !SDL_HasIntersection(&op.bounds, &all)) {
        return false;
    }
    list_.ops.push_back(op);
    return true;
}

// Numbers stand in for pointers in the hashes, because a new texture may get the address of a
// destroyed one. Null has the fixed number 0.
uint64_t Painter::TextureId(SDL_Texture* texture) {
    if (!texture) {
        return 0;
    }
    auto [it, added] = textureIds_.try_emplace(texture, nextTextureId_);
    if (added) {
        ++nextTextureId_;
    }
    return it->second;
}

// Call this when a texture is destroyed or its pixels change: the hashes don't look at pixels, so
// it takes a new number to make calls using it count as different.
void Painter::Forget(SDL_Texture* texture) {
    textureIds_.erase(texture);
}

void Painter::SetArea(int width, int height) {
    width_ = width;
    height_ = height;
}

void Painter::Flush() {
    // Needed before the list is cleared, or batchOpen_ would stay true with no batch behind it.
    CloseBatch();
    Replay(renderer_, list_);
    list_.Clear();
}

void Painter::TakeFrame(DisplayList& frame) {
    CloseBatch();
    // The painter takes over the caller's old list and clears it, so its storage can serve the
    // next frame.
    std::swap(frame, list_);
    list_.Clear();
}

// Adds one straight piece to the scratch arrays as three strips side by side: fading in, solid,
// fading out. Points that nearly coincide are skipped, which avoids dividing by a tiny length;
// their caps still show.
void Painter::Segment(Vector2 a, Vector2 b, float half, SDL_Color solid, SDL_Color clear, float feather) {
    Vector2 d = b - a;
    float length = d.Magnitude();
    if (length < 0.001f) {
        return;
    }
    Vector2 n{-d.y / length, d.x / length};
    int base = static_cast<int>(vertices_.size());
    // The fade straddles the nominal edge: half 3 with feather 1 is solid to 2.5 and gone at 3.5.
    // For a line thinner than its feather, inner stops at 0.
    float inner = std::max(0.0f, half - feather / 2);
    float outer = half + feather / 2;
    // Rows across the line: clear edge, solid, solid, clear edge; all sampling the disc's solid centre.
    const float offsets[4] = {-outer, -inner, inner, outer};
    const SDL_Color colors[4] = {clear, solid, solid, clear};
    for (int i = 0; i < 4; ++i) {
        vertices_.push_back(Vertex(a + n * offsets[i], colors[i], 0.5f, 0.5f));
        vertices_.push_back(Vertex(b + n * offsets[i], colors[i], 0.5f, 0.5f));
    }
    for (int row = 0; row < 3; ++row) {
        // Each offset adds two vertices, the one at `a` and then the one at `b`, so a strip uses
        // its own pair and the next. With base 0, row 1 gives 2, 3, 5 and 2, 5, 4.
        int p = base + row * 2;
        indices_.insert(indices_.end(), {p, p + 1, p + 3, p, p + 3, p + 2});
    }
}

// Adds a square that shows the whole texture, so the roundness comes from the disc's alpha.
void Painter::Cap(Vector2 center, float radius, SDL_Color color) {
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back(Vertex({center.x - radius, center.y - radius}, color, 0, 0));
    vertices_.push_back(Vertex({center.x + radius, center.y - radius}, color, 1, 0));
    vertices_.push_back(Vertex({center.x + radius, center.y + radius}, color, 1, 1));
    vertices_.push_back(Vertex({center.x - radius, center.y + radius}, color, 0, 1));
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Painter::Polyline(const std::vector<Vector2>& points, float width, Color color, float feather) {
    SDL_Texture* disc = DiscTexture();
    if (points.empty() || width <= 0 || !disc) {
        return;
    }
    // Straight parts as quads with faded edges, every joint and end a textured disc: one batch, few
    // vertices, however round the joints look.
    SDL_Color solid = ToSdl(color);
    SDL_Color clear = solid;
    clear.a = 0;
    float half = width / 2;
    vertices_.clear();
    indices_.clear();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Segment(points[i], points[i + 1], half, solid, clear, feather);
    }
    for (const Vector2& p : points) {
        // The radius equals Segment's outer offset, so joints reach as far as the faded edges. A
        // single point has no segments and comes out as a round dot.
        Cap(p, half + feather / 2, solid);
    }
    Triangles(disc, vertices_, indices_);
}

void Painter::Disc(Vector2 center, float radius, Color color) {
    SDL_Texture* disc = DiscTexture();
    if (radius <= 0 || !disc) {
        return;
    }
    vertices_.clear();
    indices_.clear();
    Cap(center, radius, ToSdl(color));
    Triangles(disc, vertices_, indices_);
}

void Painter::FillRect(Vector2 topLeft, Vector2 size, Color color) {
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.tint = ToSdl(color);
    op.dst = SDL_FRect{topLeft.x, topLeft.y, size.x, size.y};
    op.hash = ContentHash().Add(op.kind).Add(op.tint).Add(op.dst).Value();
    CloseBatch();
    Keep(op, op.dst);
}

void Painter::Gradient(Vector2 topLeft, Vector2 size, Color top, Color bottom) {
    // A narrow strip stretched over the area: the software renderer blits it far faster than it fills
    // shaded triangles. It is a few texels wide so that a blit clipped to a slice of the area still has a
    // whole column to sample.
    if (!gradient_ || !(top == gradientTop_) || !(bottom == gradientBottom_)) {
        Forget(gradient_);
        SDL_DestroyTexture(gradient_);
        gradient_ = nullptr;
        constexpr int kSteps = 256;
        constexpr int kColumns = 16;
        SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, kColumns, kSteps, 32, SDL_PIXELFORMAT_RGBA32);
        if (!strip) {
            FillRect(topLeft, size, bottom);
            return;
        }
        for (int y = 0; y < kSteps; ++y) {
            // Dividing by 255 makes the first row exactly `top` and the last exactly `bottom`; row
            // 51 is a fifth of the way.
            SDL_Color c = ToSdl(Color::Lerp(top, bottom, float(y) / (kSteps - 1)));
            // The pitch is in bytes, and a pixel here takes 4.
            Uint32* row = static_cast<Uint32*>(strip->pixels) + y * (strip->pitch / 4);
            std::fill_n(row, kColumns, SDL_MapRGBA(strip->format, c.r, c.g, c.b, c.a));
        }
        gradient_ = SDL_CreateTextureFromSurface(renderer_, strip);
        SDL_FreeSurface(strip);
        gradientTop_ = top;
        gradientBottom_ = bottom;
        if (gradient_) {
            // The sky is opaque: drawn without blending.
            SDL_SetTextureBlendMode(gradient_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(gradient_, SDL_ScaleModeLinear);
        }
    }
    // Without a texture the area is filled with the bottom colour, and the next call tries to
    // build the strip again.
    if (!gradient_) {
        FillRect(topLeft, size, bottom);
        return;
    }
    Vector2 br = topLeft + size;
    Quad(gradient_, {topLeft, {br.x, topLeft.y}, br, {topLeft.x, br.y}}, Color::White());
}

// Made on first use and then shared by lines and discs. The texels are white, so the vertex colour
// alone decides the shade.
SDL_Texture* Painter::DiscTexture() {
    if (disc_) {
        return disc_;
    }
    // A hard-edged disc with a one-and-a-half texel fade: its centre is solid white for line bodies.
    constexpr int kSide = 128;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const float radius = kSide / 2.0f - 1;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float dx = x + 0.5f - kSide / 2.0f, dy = y + 0.5f - kSide / 2.0f;
            // With radius 63 the alpha is full up to 62.25 from the centre, half at 63 and zero
            // from 63.75, inside the texture's edge at 64.
            float alpha = std::clamp((radius - std::sqrt(dx * dx + dy * dy)) / 1.5f + 0.5f, 0.0f, 1.0f);
            pixels[y * (surface->pitch / 4) + x] =
                SDL_MapRGBA(surface->format, 255, 255, 255, static_cast<Uint8>(alpha * 255));
        }
    }
    disc_ = SDL_CreateTextureFromSurface(renderer_, surface);
    discPixels_ = surface;
    if (disc_) {
        SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(disc_, SDL_ScaleModeLinear);
    }
    return disc_;
}

SDL_Texture* Painter::DotTexture() {
    if (dot_) {
        return dot_;
    }
    constexpr int kSide = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Texel centres are mapped to -1..1, so r is 1 where the dot touches the sides of the
            // texture.
            float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            // Two factors: a steep rim that starts to fade at r = 5/6, and a gentle dimming
            // outwards. At r = 0.5 the alpha is about 0.91, at 0.9 about 0.6 * 0.72 = 0.43.
            float alpha = std::clamp((1 - r) * 6, 0.0f, 1.0f) * (1 - 0.35f * r * r);
            pixels[y * (surface->pitch / 4) + x] =
                SDL_MapRGBA(surface->format, 255, 255, 255, static_cast<Uint8>(alpha * 255));
        }
    }
    dot_ = SDL_CreateTextureFromSurface(renderer_, surface);
    dotPixels_ = surface;
    if (dot_) {
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
    }
    return dot_;
}

}  // namespace zx::sdl
