// A muted video player drawing into a texture: given a local file, prepared, then played in a loop.
#pragma once

#include <memory>
#include <string>

#include "engine/canvas/Texture2D.h"

namespace zx {

class VideoPlayer {
  public:
    virtual ~VideoPlayer() = default;

    // The local file to play; set before Prepare.
    std::string url;
    // Where the frames go; made by the player when not given.
    std::shared_ptr<Texture2D> targetTexture = std::make_shared<Texture2D>();

    virtual void Prepare() = 0;
    virtual bool isPrepared() const = 0;
    // Preparing failed: the file cannot be played. Stays until the next Prepare.
    virtual bool failed() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool isPlaying() const = 0;
    // Seconds; known once prepared.
    virtual double length() const = 0;
    // Main loop, once a frame: moves a playing video on by `realSeconds` and writes the frame due.
    virtual void Update(double realSeconds) = 0;
};

}  // namespace zx
