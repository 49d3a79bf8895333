/*
 * Converts SDL mouse and finger events to viewport pixels and reduces them to one pointer's down,
 * move and up actions. A press inside the viewport claims the pointer by setting held_; until it
 * ends, only the mouse or the finger that claimed it can move or lift it. SetLayout must run again
 * whenever the viewport or scale changes, since each conversion uses the stored values.
 */
#include "platform/sdl/window/PointerMapper.h"

#include <algorithm>

namespace zx::sdl {

void PointerMapper::SetLayout(SDL_Rect viewport, float pixelsPerPoint) {
    viewport_ = viewport;
    pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

Vector2 PointerMapper::FromWindowPoint(float x, float y) const {
    // Scaling comes before the offset because the viewport is in drawable pixels: at 2 pixels per
    // point with the viewport at x = 40, window x 100 becomes 160.
    return {x * pixelsPerPoint_ - float(viewport_.x), y * pixelsPerPoint_ - float(viewport_.y)};
}

bool PointerMapper::Inside(Vector2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x < float(viewport_.w) && p.y < float(viewport_.h);
}

Vector2 PointerMapper::Clamp(Vector2 p) const {
    return {std::clamp(p.x, 0.0f, float(viewport_.w - 1)), std::clamp(p.y, 0.0f, float(viewport_.h - 1))};
}

void PointerMapper::Push(std::vector<PointerAction>& out, PointerAction action) {
    // Release has no event to take a position from, so it lifts the pointer here.
    last_ = action.screen;
    out.push_back(action);
}

void PointerMapper::Release(std::vector<PointerAction>& out) {
    if (held_) {
        // With this cleared, the real button or finger up that arrives later is dropped in Map, so
        // one press gives one Up.
        held_ = false;
        Push(out, {PointerAction::Kind::Up, last_});
    }
}

void PointerMapper::Map(const SDL_Event& event, std::vector<PointerAction>& out) {
    using Kind = PointerAction::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // Touches arrive as finger events; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || held_) {
                return;
            }
            Vector2 p = FromWindowPoint(float(event.button.x), float(event.button.y));
            if (Inside(p)) {
                held_ = true;
                byFinger_ = false;
                Push(out, {Kind::Down, p});
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID || (held_ && byFinger_)) {
                return;
            }
            Vector2 p = FromWindowPoint(float(event.motion.x), float(event.motion.y));
            // A free pointer reports only inside the viewport; a held one keeps reporting from
            // outside, pinned to the nearest edge pixel, so a drag is not cut off.
            if (held_ || Inside(p)) {
                Push(out, {Kind::Move, Clamp(p)});
            }
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !held_ ||
                byFinger_) {
                return;
            }
            held_ = false;
            Push(out, {Kind::Up, Clamp(FromWindowPoint(float(event.button.x), float(event.button.y)))});
            return;
        }
        default:
            break;
    }
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) {
        return;
    }
    // Finger coordinates are shares of the window as the window system posts them (before SDL's renderer
    // rewrites them for its own viewport); the viewport math wants window points.
    SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID);
    int w = 0, h = 0;
    if (window) {
        SDL_GetWindowSize(window, &w, &h);
    } else {
        // Without the window, its size is rebuilt from the centred viewport, whose margins are
        // equal: y 200 and height 1600 give 2000 pixels, or 1000 points at a scale of 2.
        w = int(float(viewport_.x * 2 + viewport_.w) / pixelsPerPoint_);
        h = int(float(viewport_.y * 2 + viewport_.h) / pixelsPerPoint_);
    }
    Vector2 p = FromWindowPoint(event.tfinger.x * float(w), event.tfinger.y * float(h));
    if (event.type == SDL_FINGERDOWN) {
        if (!held_ && Inside(p)) {
            held_ = true;
            byFinger_ = true;
            finger_ = event.tfinger.fingerId;
            Push(out, {Kind::Down, p});
        }
    } else if (held_ && byFinger_ && event.tfinger.fingerId == finger_) {
        if (event.type == SDL_FINGERUP) {
            held_ = false;
            Push(out, {Kind::Up, Clamp(p)});
        } else {
            Push(out, {Kind::Move, Clamp(p)});
        }
    }
}

}  // namespace zx::sdl
