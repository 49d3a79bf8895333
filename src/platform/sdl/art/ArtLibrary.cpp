#include "platform/sdl/art/ArtLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>
#include <vector>

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/Threads.h"

namespace zx::sdl {
namespace {

// No see-through pixel inside the outermost ring: a picture rasterised at a size its art does not divide
// evenly into has that ring partly covered, which is an artefact of the size, not of the art.
bool Opaque(SDL_Surface* surface) {
    // Below 3 pixels a side there is no inside to judge, so the picture counts as see-through and
    // gets blended.
    if (!surface || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 || !surface->format->Amask ||
        surface->w < 3 || surface->h < 3) {
        return false;
    }
    const Uint32 mask = surface->format->Amask;
    for (int y = 1; y + 1 < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          size_t(y) * size_t(surface->pitch));
        for (int x = 1; x + 1 < surface->w; ++x) {
            if ((row[x] & mask) != mask) {
                return false;
            }
        }
    }
    return true;
}

// The value of attribute `name` inside the root element's text, or empty.
std::string_view Attribute(std::string_view element, std::string_view name) {
    size_t at = 0;
    while ((at = element.find(name, at)) != std::string_view::npos) {
        // The name must follow a space or start the text, so looking for "width" skips
        // "data-width". A name without an equals sign is passed over and the search goes on behind
        // it.
        bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(element[at - 1]));
        size_t eq = at + name.size();
        while (eq < element.size() && std::isspace(static_cast<unsigned char>(element[eq]))) {
            ++eq;
        }
        if (startsWord && eq < element.size() && element[eq] == '=') {
            size_t quote = element.find_first_of("\"'", eq);
            if (quote == std::string_view::npos) {
                return {};
            }
            // The closing quote must be the same character as the opening one, so the other kind
            // may occur inside the value.
            size_t end = element.find(element[quote], quote + 1);
            if (end == std::string_view::npos) {
                return {};
            }
            return element.substr(quote + 1, end - quote - 1);
        }
        at = eq;
    }
    return {};
}

// Copied because strtof needs a terminated string. Trailing text is ignored, so "64px" gives 64;
// no number at all gives 0, which ReadHeader refuses as a width or height.
float Number(std::string_view text) {
    std::string copy(text);
    char* end = nullptr;
    float value = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() ? 0.0f : value;
}

bool IsSpace(char ch) {
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

// Where a sizing attribute that starts at `at` with its leading space (` width="10"`) ends, or npos.
// Any such text is taken out, wherever it stands in the root element.
size_t SizingAttributeEnd(std::string_view element, size_t at) {
    if (!IsSpace(element[at])) {
        return std::string_view::npos;
    }
    // In ` width="10"` with at = 0, rest begins at the w, the equals sign is at 5 and the closing
    // quote at 9, so the result is 0 + 1 + 9 + 1 = 11, just past the quote.
    std::string_view rest = element.substr(at + 1);
    for (std::string_view name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
        if (!rest.starts_with(name)) {
            continue;
        }
        size_t eq = name.size();
        while (eq < rest.size() && IsSpace(rest[eq])) {
            ++eq;
        }
        // Also rejects longer names that merely begin like one of these, since the character after
        // the match is then not an equals sign.
        if (eq == rest.size() || rest[eq] != '=') {
            return std::string_view::npos;
        }
        size_t quote = eq + 1;
        while (quote < rest.size() && IsSpace(rest[quote])) {
            ++quote;
        }
        if (quote == rest.size() || (rest[quote] != '"' && rest[quote] != '\'')) {
            return std::string_view::npos;
        }
        size_t close = rest.find(rest[quote], quote + 1);
        return close == std::string_view::npos ? close : at + 1 + close + 1;
    }
    return std::string_view::npos;
}

// Pictures this large are rasterised in bands, at least this many rows each, on up to this many threads.
constexpr int64_t kBandedPixels = 512 * 512;
constexpr int kMinBandRows = 96;

// Doubles from 8 until the request is covered: 100 gives 128. Sizes beyond kMaxSide stop at the
// first step that reaches it, so the result can be smaller than what was asked.
int SideBucket(float pixels) {
    int side = 8;
    while (side < pixels && side < ArtLibrary::kMaxSide) {
        side *= 2;
    }
    return side;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ArtLibrary::ArtLibrary(SDL_Renderer* renderer) : renderer_(renderer) {}

ArtLibrary::~ArtLibrary() {
    Clear();
}

// The hook runs while the texture is still valid, so whoever refers to it can let go first. The
// kept pixels go too: a later texture may get the same address and would otherwise find the wrong
// picture.
void ArtLibrary::DestroyTexture(SDL_Texture* texture) {
    if (beforeDestroy) {
        beforeDestroy(texture);
    }
    if (auto kept = pixels_.find(texture); kept != pixels_.end()) {
        SDL_FreeSurface(kept->second);
        pixels_.erase(kept);
    }
    SDL_DestroyTexture(texture);
}

// The surface still belongs to the library and lasts only as long as its texture. Null means no
// pixels were kept for it.
const SDL_Surface* ArtLibrary::PixelsOf(SDL_Texture* texture) const {
    auto kept = pixels_.find(texture);
    return kept == pixels_.end() ? nullptr : kept->second;
}

void ArtLibrary::DropMaking(Entry& entry) {
    for (auto* workers : {&entry.making, &entry.coming}) {
        for (auto& [side, made] : *workers) {
            // get() waits for a worker that is still running. Besides freeing its surface, this
            // makes sure nobody reads entry.svg any more. A failed one yields null, which
            // SDL_FreeSurface accepts.
            SDL_FreeSurface(made.get());
        }
        workers->clear();
    }
}

// Entries keep their text and size, so a later Get makes the textures again without reading the
// files.
void ArtLibrary::Clear() {
    for (auto& [name, entry] : entries_) {
        DropMaking(entry);
        for (auto& [side, exact] : entry.exact) {
            DestroyTexture(exact.texture.texture);
        }
        entry.exact.clear();
        for (auto& [side, texture] : entry.bySide) {
            DestroyTexture(texture.texture);
        }
        entry.bySide.clear();
    }
}

// Looks only at the text between "<svg" and the next ">". A viewBox wins over width and height,
// and its numbers may be separated by commas or spaces.
std::optional<ArtLibrary::Info> ArtLibrary::ReadHeader(std::string_view svg) {
    size_t start = svg.find("<svg");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    size_t end = svg.find('>', start);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view element = svg.substr(start + 4, end - start - 4);
    Info info;
    std::string_view viewBox = Attribute(element, "viewBox");
    if (!viewBox.empty()) {
        std::string box(viewBox);
        for (char& ch : box) {
            ch = ch == ',' ? ' ' : ch;
        }
        std::istringstream in(box);
        float x = 0, y = 0;
        in >> x >> y >> info.width >> info.height;
    } else {
        info.width = Number(Attribute(element, "width"));
        info.height = Number(Attribute(element, "height"));
    }
    info.slice = Number(Attribute(element, "data-slice"));
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(info.width > 0) || !(info.height > 0) || info.slice < 0) {
        return std::nullopt;
    }
    info.found = true;
    return info;
}

SDL_Surface* ArtLibrary::RasteriseWhole(const std::string& svg, int width, int height) {
    // The stream reads the string's own memory without copying it, so svg has to outlive the call.
    // The stream is closed here because the loader leaves it open.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) {
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

SDL_Surface* ArtLibrary::Rasterise(const std::string& svg, int width, int height) {
    std::optional<Box> box = ReadBox(svg);
    if (!box) {
        return RasteriseWhole(svg, width, height);
    }
    // The smaller ratio fits the drawing inside the asked size without distorting it. A 256 by 128
    // box asked for at 1024 by 512 has scale 4 and is made at 1024 by 512.
    float scale = std::min(float(width) / box->w, float(height) / box->h);
    int outW = static_cast<int>(std::ceil(box->w * scale));
    int outH = static_cast<int>(std::ceil(box->h * scale));
    // hardware_concurrency may answer 0 when it does not know.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    // A height of 512 allows at most 512 / 96 = 5 bands, and anything under 192 rows is never
    // split.
    int bands = std::min({int(threads), kMaxBands, outH / kMinBandRows});
    if (int64_t(outW) * outH < kBandedPixels || bands < 2) {
        return RasteriseWhole(svg, width, height);
    }
    // A large picture is made as horizontal bands in parallel: each band is the same drawing with its
    // view box cut to those rows, at exactly the same scale, so the bands join without a seam.
    std::string body = WithoutSize(svg);
    std::vector<std::future<SDL_Surface*>> parts;
    std::vector<int> tops;
    for (int i = 0; i < bands; ++i) {
        // Each band's bottom is the next one's top, even when the division leaves a remainder: 512
        // rows in 5 bands start at 0, 102, 204, 307 and 409.
        int top = outH * i / bands, bottom = outH * (i + 1) / bands;
        tops.push_back(top);
        std::ostringstream band;
        band << " width=\"" << outW << "\" height=\"" << bottom - top << "\" viewBox=\"" << box->x << ' '
             << box->y + top / scale << ' ' << outW / scale << ' ' << (bottom - top) / scale
             << "\" preserveAspectRatio=\"none\"";
        std::string text = body;
        // WithoutSize has removed the old sizing attributes, so the ones put in here do not appear
        // twice in the root element.
        text.insert(text.find("<svg") + 4, band.str());
        parts.push_back(std::async(kParallelLaunch, [text = std::move(text), outW, rows = bottom - top] {
            return RasteriseWhole(text, outW, rows);
        }));
    }
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = whole != nullptr;
    // Every future is collected even after a failure, otherwise the surfaces of the remaining
    // bands would be lost.
    for (int i = 0; i < bands; ++i) {
        SDL_Surface* part = parts[i].get();
        if (ok && part) {
            // Copies the alpha as it is; blending onto the empty surface would change
            // half-transparent pixels.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            SDL_Rect at{0, tops[i], part->w, part->h};
            ok = SDL_BlitSurface(part, nullptr, whole, &at) == 0;
        }
        ok = ok && part;
        SDL_FreeSurface(part);
    }
    // A missing band or a failed copy costs only time, as the picture is then made in one piece.
    if (!ok) {
        SDL_FreeSurface(whole);
        return RasteriseWhole(svg, width, height);
    }
    return whole;
}

// Stricter than ReadHeader: without four readable viewBox numbers there is no box, and Rasterise
// does not cut the drawing into bands.
std::optional<ArtLibrary::Box> ArtLibrary::ReadBox(std::string_view svg) {
    size_t start = svg.find("<svg");
    size_t end = start == std::string_view::npos ? start : svg.find('>', start);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view element = svg.substr(start + 4, end - start - 4);
    std::string viewBox(Attribute(element, "viewBox"));
    for (char& ch : viewBox) {
        ch = ch == ',' ? ' ' : ch;
    }
    Box box;
    std::istringstream in(viewBox);
    if (!(in >> box.x >> box.y >> box.w >> box.h) || !(box.w > 0) || !(box.h > 0)) {
        return std::nullopt;
    }
    return box;
}

// Expects a text in which ReadBox has found a root element. `<svg width="10" fill="red">` becomes
// `<svg fill="red">`; everything outside the root tag is left as it was.
std::string ArtLibrary::WithoutSize(const std::string& svg) {
    size_t start = svg.find("<svg");
    size_t end = svg.find('>', start);
    std::string_view root = std::string_view(svg).substr(start, end - start);
    std::string kept;
    kept.reserve(root.size());
    for (size_t at = 0; at < root.size();) {
        size_t after = SizingAttributeEnd(root, at);
        if (after == std::string_view::npos) {
            kept += root[at++];
        } else {
            at = after;
        }
    }
    return svg.substr(0, start) + kept + svg.substr(end);
}

ArtLibrary::Entry& ArtLibrary::Find(const std::string& name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        return it->second;
    }
    // The entry is created before the file is read, so a missing or unreadable picture is
    // remembered and logged once, not at each request.
    Entry& entry = entries_[name];
    std::string path = DataPath("art/" + name + ".svg");
    std::optional<std::string> text = path.empty() ? std::nullopt : ReadFile(path);
    std::optional<Info> info = text ? ReadHeader(*text) : std::nullopt;
    if (!text) {
        Log::Error("art '" + name + "' is missing (data/art/" + name + ".svg); drawing a placeholder");
    } else if (!info) {
        Log::Error("art '" + name + "' has no readable <svg> size; drawing a placeholder");
    } else {
        entry.info = *info;
        entry.svg = std::move(*text);
    }
    return entry;
}

const ArtLibrary::Info& ArtLibrary::Describe(const std::string& name) {
    return Find(name).info;
}

const ArtLibrary::Texture* ArtLibrary::Get(const std::string& name, float longSidePixels) {
    Entry& entry = Find(name);
    if (!entry.info.found) {
        return nullptr;
    }
    float wanted = std::max(1.0f, longSidePixels);
    if (exact_) {
        if (const Texture* exact = ExactFor(name, entry, static_cast<int>(std::lround(wanted)))) {
            return exact;
        }
    }
    // A texture up to four times too big still draws well; reusing it keeps scale tweens from
    // rasterising at every step on the way down.
    auto fit = entry.bySide.lower_bound(static_cast<int>(std::ceil(wanted)));
    // For a wanted size of 100 a texture of 128 or 256 will do, but 512 is more than 400 and is
    // passed over.
    if (fit != entry.bySide.end() && fit->first <= 4 * wanted) {
        return &fit->second;
    }
    int side = SideBucket(wanted);
    // Still needed after the search above: a wanted size of 1 finds side 8, which fails the four
    // times test, yet 8 is exactly the side that would be made again. Sizes above kMaxSide also
    // end up here.
    if (auto same = entry.bySide.find(side); same != entry.bySide.end()) {
        return &same->second;
    }
    if (const Texture* standIn = StandIn(name, entry, side)) {
        return standIn;
    }
    if (deferring_) {
        // Only the largest side asked for under a name is kept, so one picture can serve all the
        // requests. The caller gets null until RasteriseDeferred has run.
        int& asked = deferred_[name];
        asked = std::max(asked, side);
        return nullptr;
    }
    SDL_Point size = SizeFor(entry.info, side);
    return Keep(name, entry, side, Rasterise(entry.svg, size.x, size.y));
}

// The long side gets the full length and the short one follows, never below one pixel: 200 by 50
// at side 128 gives 128 by 32, while 1000 by 1 gives 128 by 1.
SDL_Point ArtLibrary::SizeFor(const Info& info, int side) {
    bool wide = info.width >= info.height;
    float aspect = info.width / info.height;
    int w = wide ? side : std::max(1, static_cast<int>(std::lround(side * aspect)));
    int h = wide ? std::max(1, static_cast<int>(std::lround(side / aspect))) : side;
    return {w, h};
}

// Takes over the surface in every case: it is either kept in pixels_ until the texture is
// destroyed or freed here. A failure clears info.found, so Get returns null for this art from then
// on.
SDL_Texture* ArtLibrary::MakeTexture(const std::string& name, Entry& entry, SDL_Surface* surface) {
    if (!surface) {
        Log::Error("art '" + name + "' cannot be rasterised: " + SDL_GetError());
        entry.info.found = false;
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // Has to be worked out before the surface may be freed below.
    bool opaque = Opaque(surface);
    // Pixels are kept only in exact mode, and only if they can be read as 32-bit values without
    // locking.
    if (texture && exact_ && surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface)) {
        pixels_[texture] = surface;
    } else {
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        Log::Error("art '" + name + "' cannot become a texture: " + SDL_GetError());
        entry.info.found = false;
        return nullptr;
    }
    // A picture with no see-through pixel (a backdrop) is copied, not blended. With exact sizes it is
    // drawn scaled only while its size keeps changing (a camera zoom), until a copy of exactly that size
    // takes over: the nearest texel then costs a fraction of filtering a whole screen of them.
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, opaque && exact_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

const ArtLibrary::Texture* ArtLibrary::Keep(const std::string& name, Entry& entry, int side,
                                            SDL_Surface* surface) {
    // Read first, because MakeTexture may free the surface.
    int w = surface ? surface->w : 0, h = surface ? surface->h : 0;
    SDL_Texture* texture = MakeTexture(name, entry, surface);
    return texture ? &(entry.bySide[side] = Texture{texture, w, h}) : nullptr;
}

const ArtLibrary::Texture* ArtLibrary::StandIn(const std::string& name, Entry& entry, int side) {
    // Collects a finished worker's picture if there is one; Get reaches this only when no fitting
    // texture exists.
    if (auto coming = entry.coming.find(side); coming != entry.coming.end()) {
        // Without worker threads the future is deferred and runs here, as the frame would have.
        if (coming->second.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
            SDL_Surface* surface = coming->second.get();
            entry.coming.erase(coming);
            if (const Texture* made = Keep(name, entry, side, surface)) {
                return made;
            }
        }
    }
    const Texture* largest = nullptr;
    // The map is ordered by side, so the last one visited is the largest.
    for (const auto& [kept, texture] : entry.bySide) {
        largest = &texture;
    }
    for (const auto& [kept, exact] : entry.exact) {
        if (!largest ||
            std::max(exact.texture.width, exact.texture.height) > std::max(largest->width, largest->height)) {
            largest = &exact.texture;
        }
    }
    if (!largest || 3 * std::max(largest->width, largest->height) < side) {
        return nullptr;
    }
    MakeComing(entry, side);
    return largest;
}

void ArtLibrary::MakeComing(Entry& entry, int side) {
    // One worker a side, however many frames ask for it. The found flag is tested again because
    // StandIn may just have failed to make a texture.
    if (!entry.coming.count(side) && entry.info.found) {
        SDL_Point size = SizeFor(entry.info, side);
        entry.coming[side] =
            std::async(kParallelLaunch, [svg = &entry.svg, size] { return Rasterise(*svg, size.x, size.y); });
    }
}

void ArtLibrary::Prepare(const std::string& name, float longSidePixels) {
    Entry& entry = Find(name);
    if (!entry.info.found) {
        return;
    }
    float wanted = std::max(1.0f, longSidePixels);
    auto fit = entry.bySide.lower_bound(static_cast<int>(std::ceil(wanted)));
    int side = SideBucket(wanted);
    // The same tests as in Get, so nothing is made that Get would not use.
    if ((fit != entry.bySide.end() && fit->first <= 4 * wanted) || entry.bySide.count(side)) {
        return;
    }
    MakeComing(entry, side);
}

const ArtLibrary::Texture* ArtLibrary::ExactFor(const std::string& name, Entry& entry, int side) {
    // Below this a picture costs little to scale; above kMaxSide it is not made at all.
    constexpr int kSmallestExact = 24;
    // A size must hold this many frames in a row: a scale tween passes through sizes without one each.
    constexpr int kSteadyFrames = 3;
    if (side < kSmallestExact || side > kMaxSide) {
        return nullptr;
    }
    // Refreshing lastUsed is what keeps the texture from being dropped by EndFrame.
    if (auto it = entry.exact.find(side); it != entry.exact.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    Seen& seen = entry.seen[side];
    // Counts a size once a frame even if several sprites ask for it. Requests in frames 10, 11 and
    // 12 count 1, 2 and 3, and the third goes on; a frame without a request starts again at 1.
    if (seen.last != frame_) {
        seen.frames = seen.last + 1 == frame_ ? seen.frames + 1 : 1;
        seen.last = frame_;
    }
    // One new picture a frame at most, so a screen that settles does not stall a frame.
    if (seen.frames < kSteadyFrames || exactMadeThisFrame_ > 0) {
        return nullptr;
    }
    SDL_Point size = SizeFor(entry.info, side);
    auto making = entry.making.find(side);
    if (making == entry.making.end()) {
        // Made on a worker, whatever its size; meanwhile the frame draws a power-of-two texture scaled.
        entry.making[side] = std::async(
            kParallelLaunch, [svg = &entry.svg, size] { return RasteriseWhole(*svg, size.x, size.y); });
        return nullptr;
    }
    // Asks without waiting, so a slow worker never holds up the frame; Get goes on to its other
    // choices.
    if (making->second.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
        return nullptr;
    }
    SDL_Surface* surface = making->second.get();
    entry.making.erase(making);
    // Counted even if the texture then fails, since the frame has already spent its time on it.
    ++exactMadeThisFrame_;
    SDL_Texture* texture = MakeTexture(name, entry, surface);
    if (!texture) {
        return nullptr;
    }
    Exact& made = entry.exact[side];
    made.texture = Texture{texture, size.x, size.y};
    made.lastUsed = frame_;
    return &made.texture;
}

void ArtLibrary::EndFrame() {
    // Kept about two seconds after its last use at 60 frames a second.
    constexpr uint64_t kKeepFrames = 120;
    for (auto& [name, entry] : entries_) {
        // Drops sizes asked for neither in this frame nor in the one before. Their count would
        // start again anyway, and the loop below takes a missing record as a sign that the size is
        // no longer wanted.
        std::erase_if(entry.seen, [&](const auto& seen) { return seen.second.last + 1 < frame_; });
        // A size no longer asked for is not wanted once it is made.
        for (auto making = entry.making.begin(); making != entry.making.end();) {
            // A worker that is still running is left for a later frame, because get() would block
            // here.
            if (entry.seen.count(making->first) ||
                making->second.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
                ++making;
                continue;
            }
            SDL_FreeSurface(making->second.get());
            making = entry.making.erase(making);
        }
        std::erase_if(entry.exact, [&](auto& exact) {
            // A texture last used in frame 100 survives through frame 220 and goes at the end of
            // 221. Adding to lastUsed avoids subtracting below zero in the first frames.
            if (exact.second.lastUsed + kKeepFrames >= frame_) {
                return false;
            }
            DestroyTexture(exact.second.texture.texture);
            return true;
        });
    }
    // Advanced last, because the tests above compare with the frame that has just been drawn.
    ++frame_;
    exactMadeThisFrame_ = 0;
}

void ArtLibrary::RasteriseDeferred() {
    // Each item adds exactly one future to made, in the same order, so that work[i] and made[i]
    // belong together in the second loop.
    std::vector<std::pair<std::string, int>> work(deferred_.begin(), deferred_.end());
    deferred_.clear();
    // Only the rasterising runs on workers; textures are made here, on the renderer's thread.
    std::vector<std::future<SDL_Surface*>> made;
    // Set by workers on different threads, hence atomic. It is read only after every future has
    // been collected.
    std::atomic<bool> stored = false;
    for (const auto& [name, side] : work) {
        Entry& entry = Find(name);
        SDL_Point size = SizeFor(entry.info, side);
        // One already under way is waited for rather than made twice.
        if (auto coming = entry.coming.find(side); coming != entry.coming.end()) {
            made.push_back(std::move(coming->second));
            entry.coming.erase(coming);
            continue;
        }
        // The disk cache is tried first, and a fresh picture is written back on the same worker,
        // so file access stays off this thread as well.
        made.push_back(std::async(kParallelLaunch, [svg = &entry.svg, size, cache = &cache_, &stored] {
            if (SDL_Surface* kept = cache->Load(*svg, size.x, size.y)) {
                return kept;
            }
            SDL_Surface* pixels = Rasterise(*svg, size.x, size.y);
            if (pixels && cache->Store(*svg, size.x, size.y, *pixels)) {
                stored = true;
            }
            return pixels;
        }));
    }
    for (size_t i = 0; i < work.size(); ++i) {
        // Waits for each picture in turn; a null one is logged by MakeTexture, which marks the art
        // as failed.
        Keep(work[i].first, Find(work[i].first), work[i].second, made[i].get());
    }
    // Only a run that adds to the folder can take it past its size; one that reads it costs nothing more.
    if (stored) {
        cache_.Prune();
    }
}

}  // namespace zx::sdl
