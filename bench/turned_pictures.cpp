// A skeleton part as the software renderer draws it: the boss's body, 200 px across, turned and scaled into
// a window-sized surface by the project's own rasteriser, against SDL's software renderer copying the same
// picture upright and scaled (its fastest filtered, blended path) in the same run. Reported as time per
// drawn pixel and as the ratio of the two.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/ThreadClock.h"
#include "core/DataPath.h"
#include "platform/sdl/art/ArtLibrary.h"
#include "platform/sdl/render/SoftwareQuads.h"

namespace zx {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kSide = 200;
constexpr float kScale = 1.3f;

using bench::ThreadSeconds;

SDL_Surface* BossBody() {
    std::ifstream in(DataPath("art/body_boss.svg"));
    std::stringstream text;
    text << in.rdbuf();
    return sdl::ArtLibrary::RasteriseWhole(text.str(), kSide, kSide);
}

// The part turned by `degrees` about its centre, in the middle of the target.
void Corners(float degrees, SDL_FPoint corners[3]) {
    float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
    float half = kSide * kScale / 2;
    auto at = [&](float x, float y) {
        return SDL_FPoint{kWidth / 2.0f + x * c - y * s, kHeight / 2.0f + x * s + y * c};
    };
    corners[0] = at(-half, -half);
    corners[1] = at(half, -half);
    corners[2] = at(-half, half);
}

void BM_TurnedPartAgainstSdlsScaledCopy(benchmark::State& state) {
    SDL_Surface* picture = BossBody();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Texture* texture = renderer && picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (!texture) {
        state.SkipWithError("no picture or software renderer");
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 90, 160, 70));
    const float uv[4] = {0, 0, 1, 1};
    const SDL_Rect all{0, 0, kWidth, kHeight};
    const float side = kSide * kScale;
    const SDL_FRect upright{(kWidth - side) / 2, (kHeight - side) / 2, side, side};
    double ours = 0, theirs = 0;
    float degrees = 0;
    for (auto _ : state) {
        SDL_FPoint corners[3];
        Corners(degrees, corners);
        degrees = degrees < 40 ? degrees + 1 : -40;
        double start = ThreadSeconds();
        sdl::DrawParallelogram(*picture, corners, uv, SDL_Color{255, 255, 255, 255}, *target, all);
        double middle = ThreadSeconds();
        SDL_RenderCopyF(renderer, texture, nullptr, &upright);
        SDL_RenderFlush(renderer);
        double end = ThreadSeconds();
        ours += middle - start;
        theirs += end - middle;
    }
    double pixels = double(side) * side * double(state.iterations());
    state.counters["turned_ns_per_pixel"] = ours / pixels * 1e9;
    state.counters["sdl_upright_ns_per_pixel"] = theirs / pixels * 1e9;
    state.counters["turned_over_sdl_upright"] = theirs > 0 ? ours / theirs : 0;
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_FreeSurface(picture);
}
BENCHMARK(BM_TurnedPartAgainstSdlsScaledCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zx

BENCHMARK_MAIN();
