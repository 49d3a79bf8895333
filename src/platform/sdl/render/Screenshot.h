// Writes what a renderer has drawn in its current viewport to a PNG file.
#pragma once

#include <SDL.h>

#include <string>

namespace zx::sdl {

// False with the reason when the pixels cannot be read or the file cannot be written.
bool SaveViewportPng(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace zx::sdl
