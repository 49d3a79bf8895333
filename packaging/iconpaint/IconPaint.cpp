// iconpaint SVG SIZE PNG: rasterises the game's icon with the rasteriser that draws its art (SDL_image),
// so the menu icon at every size looks like the game on screen.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: iconpaint SVG SIZE PNG\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "iconpaint: size %s is out of range\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) {
        SDL_RWclose(in);
    }
    if (!picture || picture->w != size || picture->h != size) {
        std::fprintf(stderr, "iconpaint: cannot draw %s at %d px: %s\n", argv[1], size, SDL_GetError());
        return 1;
    }
    const int saved = IMG_SavePNG(picture, argv[3]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "iconpaint: cannot write %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    return 0;
}
