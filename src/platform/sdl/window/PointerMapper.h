// Turns SDL mouse and touch events into the engine's pointer actions in viewport pixels (one pointer:
// the left button or the first finger down).
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/canvas/Input.h"

namespace zx::sdl {

class PointerMapper {
  public:
    // The viewport in drawable pixels and how many drawable pixels a window point spans (HiDPI).
    void SetLayout(SDL_Rect viewport, float pixelsPerPoint);
    // Appends the actions the event makes. Every move is kept, in order: a quick swipe can pass over
    // several elements between two frames.
    void Map(const SDL_Event& event, std::vector<PointerAction>& out);
    // A release for a held pointer, for when the window loses it (focus lost mid-drag).
    void Release(std::vector<PointerAction>& out);
    bool Held() const { return held_; }

  private:
    Vector2 FromWindowPoint(float x, float y) const;
    bool Inside(Vector2 viewportPoint) const;
    Vector2 Clamp(Vector2 viewportPoint) const;
    void Push(std::vector<PointerAction>& out, PointerAction action);

    SDL_Rect viewport_{0, 0, 1, 1};
    float pixelsPerPoint_ = 1;
    bool held_ = false;
    bool byFinger_ = false;
    SDL_FingerID finger_ = 0;
    Vector2 last_;
};

}  // namespace zx::sdl
