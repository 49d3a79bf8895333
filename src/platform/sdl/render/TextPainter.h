// Text as textures with SDL2_ttf: one bold font at many pixel sizes, optional dark outline, cached per frame
// use.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace zx::sdl {

class TextPainter {
  public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Rendered white so one texture serves every colour; the outline texture is larger by `outline` a side.
    struct Label {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outlineTexture = nullptr;
        int width = 0, height = 0;  // of the fill
        int outline = 0;
        int lineHeight = 0;
    };
    enum class Align { Left, Center, Right };

    explicit TextPainter(SDL_Renderer* renderer, std::string fontPath = kFontPath);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False when the font could not be opened (logged once with the path).
    bool Ready();
    // Null for empty text or a missing font. Lines break only at '\n'.
    const Label* Get(const std::string& text, int pixelSize, bool outline, Align align);
    // Width in pixels of the widest line at this size, without rendering.
    int MeasureWidth(const std::string& text, int pixelSize);
    // Frees labels no draw asked for during the last few frames.
    void EndFrame();
    // Told about each label texture just before it is freed.
    std::function<void(SDL_Texture*)> beforeDestroy;

    static int OutlineWidth(int pixelSize) { return pixelSize < 20 ? 1 : pixelSize / 14 + 1; }

  private:
    struct Fonts {
        TTF_Font* fill = nullptr;
        TTF_Font* outline = nullptr;
    };
    struct Cached {
        Label label;
        int64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, int>;

    Fonts* FontsFor(int pixelSize, bool outline);
    SDL_Texture* Render(TTF_Font* font, const std::string& text, int& w, int& h);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    bool opened_ = false;
    bool failed_ = false;
    std::map<int, Fonts> fonts_;
    std::map<Key, Cached> labels_;
    int64_t frame_ = 0;
};

}  // namespace zx::sdl
