/*
 * Turns text into textures and keeps them by text, size, outline and alignment, so a label that
 * stays the same is rendered once. Get looks in the cache first; on a miss it goes through
 * FontsFor, which opens fonts by size, and Ready, which starts SDL_ttf on first need. EndFrame
 * advances the frame counter that Get stamps on labels and destroys those unused for too long, so
 * it has to be called once per frame.
 */
#include "platform/sdl/render/TextPainter.h"

#include <algorithm>
#include <sstream>

#include "core/Log.h"

namespace zx::sdl {
namespace {

// Kept this many frames after its last use, so a counting label does not pile up textures.
constexpr int64_t kKeepFrames = 90;

int WrappedAlign(TextPainter::Align align) {
    switch (align) {
        case TextPainter::Align::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextPainter::Align::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextPainter::Align::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {}

// SDL frees a renderer's textures along with it, so the painter must go before its renderer. Fonts
// are closed before TTF_Quit, which runs only if Ready left the library started.
TextPainter::~TextPainter() {
    for (auto& [key, cached] : labels_) {
        SDL_DestroyTexture(cached.label.fill);
        SDL_DestroyTexture(cached.label.outlineTexture);
    }
    for (auto& [size, fonts] : fonts_) {
        TTF_CloseFont(fonts.fill);
        TTF_CloseFont(fonts.outline);
    }
    if (opened_) {
        TTF_Quit();
    }
}

bool TextPainter::Ready() {
    // Either outcome is final: after a failure later calls return false at once, so the error is
    // logged only once and the font is not tried again.
    if (opened_ || failed_) {
        return opened_;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("text cannot be drawn: SDL_ttf failed to start: ") + TTF_GetError());
        failed_ = true;
        return false;
    }
    TTF_Font* probe = TTF_OpenFont(fontPath_.c_str(), 16);
    if (!probe) {
        Log::Error("text cannot be drawn: the font " + fontPath_ +
                   " is missing or unreadable (install fonts-dejavu-core)");
        TTF_Quit();
        failed_ = true;
        return false;
    }
    opened_ = true;
    // The probe is kept as the fill font of size 16, which spares opening it twice.
    fonts_[16].fill = probe;
    return true;
}

TextPainter::Fonts* TextPainter::FontsFor(int pixelSize, bool outline) {
    if (!Ready()) {
        return nullptr;
    }
    Fonts& fonts = fonts_[pixelSize];
    if (!fonts.fill) {
        fonts.fill = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    }
    if (outline && !fonts.outline) {
        // The outline is a setting of the font itself, so it gets its own TTF_Font and the fill
        // font stays plain. If this one cannot be opened, the fill is still returned and the label
        // is drawn without an outline.
        fonts.outline = TTF_OpenFont(fontPath_.c_str(), pixelSize);
        if (fonts.outline) {
            TTF_SetFontOutline(fonts.outline, OutlineWidth(pixelSize));
        }
    }
    return fonts.fill ? &fonts : nullptr;
}

SDL_Texture* TextPainter::Render(TTF_Font* font, const std::string& text, int& w, int& h) {
    // White glyphs take on whatever colour the texture is later multiplied by. A wrap length of 0
    // breaks lines only at newlines.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// The pointer reaches into the cache, so it must not be kept past the EndFrame that may drop the
// label.
const TextPainter::Label* TextPainter::Get(const std::string& text, int pixelSize, bool outline,
                                           Align align) {
    if (text.empty() || pixelSize < 1) {
        return nullptr;
    }
    // Limited before the key is built, so sizes 600 and 512 share one label.
    pixelSize = std::min(pixelSize, 512);
    Key key{text, pixelSize, outline, static_cast<int>(align)};
    if (auto it = labels_.find(key); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.label;
    }
    Fonts* fonts = FontsFor(pixelSize, outline);
    if (!fonts) {
        return nullptr;
    }
    Cached cached;
    cached.lastUsed = frame_;
    Label& label = cached.label;
    label.lineHeight = TTF_FontLineSkip(fonts->fill);
    // Alignment is stored in the font, which labels of the same size share, so it is set again
    // before each rendering.
    TTF_SetFontWrappedAlign(fonts->fill, WrappedAlign(align));
    label.fill = Render(fonts->fill, text, label.width, label.height);
    // Nothing is cached on failure, so the next request for this label tries again.
    if (!label.fill) {
        return nullptr;
    }
    if (outline && fonts->outline) {
        TTF_SetFontWrappedAlign(fonts->outline, WrappedAlign(align));
        int w = 0, h = 0;
        label.outlineTexture = Render(fonts->outline, text, w, h);
        label.outline = OutlineWidth(pixelSize);
    }
    return &(labels_[key] = cached).label;
}

int TextPainter::MeasureWidth(const std::string& text, int pixelSize) {
    // Sizes below 1 are measured as 1, whereas Get returns nothing for them.
    Fonts* fonts = FontsFor(std::clamp(pixelSize, 1, 512), false);
    if (!fonts) {
        return 0;
    }
    int widest = 0;
    std::istringstream lines(text);
    std::string line;
    // TTF_SizeUTF8 measures a single line, so the text is split at newlines and the widest line
    // counts; a line that cannot be measured is passed over.
    while (std::getline(lines, line)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(fonts->fill, line.c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
    }
    return widest;
}

void TextPainter::EndFrame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // A label last used at frame 10 is still kept when the counter reaches 100 and goes at
        // 101.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (beforeDestroy) {
                beforeDestroy(it->second.label.fill);
                beforeDestroy(it->second.label.outlineTexture);
            }
            SDL_DestroyTexture(it->second.label.fill);
            SDL_DestroyTexture(it->second.label.outlineTexture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zx::sdl
