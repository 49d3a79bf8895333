/*
 * Maps between screen pixels and world units through coordinates running -1 to 1 around the
 * camera's position.
 */
#include "engine/canvas/Camera.h"

#include "engine/canvas/Screen.h"

namespace zx {

float Camera::Aspect() const {
    return Screen::height > 0 ? float(Screen::width) / float(Screen::height) : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    float halfHeight = orthographicSize;
    float halfWidth = orthographicSize * Aspect();
    float nx = screen.x / float(Screen::width) * 2 - 1;
    // Pixel y runs down but world y runs up: at height 600, y = 150 gives 0.5.
    float ny = 1 - screen.y / float(Screen::height) * 2;
    return {position.x + nx * halfWidth, position.y + ny * halfHeight, 0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    float halfHeight = orthographicSize;
    float halfWidth = orthographicSize * Aspect();
    // A zero extent puts the point at the screen's centre instead of dividing by zero.
    float nx = halfWidth == 0 ? 0 : (world.x - position.x) / halfWidth;
    float ny = halfHeight == 0 ? 0 : (world.y - position.y) / halfHeight;
    return {(nx + 1) / 2 * float(Screen::width), (1 - ny) / 2 * float(Screen::height)};
}

}  // namespace zx
