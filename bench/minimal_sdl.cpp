// The yardstick for the desktop gates: the least an SDL2 program does to show a window at the game's size
// on the game's own drawing path, and a cleared frame presented at 60 Hz. The renderer is chosen the way
// the game chooses its own: with no graphics device, or where OpenGL itself runs on the CPU, SDL's
// software renderer draws straight into the window's surface; else accelerated with vsync. Links SDL2
// alone.
// Usage: bench_minimal_sdl [--seconds S] [--window WxH] [--first-frame] [--stats FILE]
//   --first-frame: exit once one frame is shown; --stats: append "frames wall-seconds cpu-seconds" every
//   60 frames, as the game does with ZORVEX_FRAME_STATS.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool HasGraphicsDevice() {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", failed)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
}

bool OpenGlOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"}) {
        if (name && std::strstr(name, software)) {
            return true;
        }
    }
    return false;
}

SDL_Renderer* RendererLikeTheGame(SDL_Window* window) {
    const char* chosen = std::getenv("SDL_RENDER_DRIVER");
    bool explicitChoice = chosen && *chosen;
    SDL_Renderer* renderer = nullptr;
    if (explicitChoice || HasGraphicsDevice()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer && !explicitChoice && OpenGlOnTheCpu(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    return renderer ? renderer : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int width = 540, height = 960;
    bool firstFrame = false;
    std::FILE* stats = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "--window needs WxH\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--first-frame") == 0) {
            firstFrame = true;
        } else if (std::strcmp(argv[i], "--stats") == 0 && i + 1 < argc) {
            stats = std::fopen(argv[++i], "a");
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--window WxH] [--first-frame] [--stats FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    // As the game: the software renderer draws into the window's own pixels, not an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? RendererLikeTheGame(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frame = 1.0 / 60.0;
    long frames = 0;
    bool quit = false;
    while (!quit) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            quit = quit || event.type == SDL_QUIT;
        }
        SDL_SetRenderDrawColor(renderer, 92, 168, 242, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        ++frames;
        if (stats && frames % 60 == 0) {
            std::fprintf(stats, "%ld %.6f %.6f\n", frames, Seconds(CLOCK_MONOTONIC),
                         Seconds(CLOCK_PROCESS_CPUTIME_ID));
            std::fflush(stats);
        }
        if (firstFrame) {
            break;
        }
        double elapsed = double(SDL_GetPerformanceCounter() - start) / double(frequency);
        if (elapsed >= seconds) {
            break;
        }
        // The same pacing as the game: hold to the next 60 Hz slot when vsync did not.
        double left = frames * frame - elapsed;
        if (left > 0.002) {
            SDL_Delay(Uint32(left * 1000));
        }
    }
    if (stats) {
        std::fclose(stats);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
