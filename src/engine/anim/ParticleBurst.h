// A one-off burst of particles, started when its object becomes active and advanced by game time.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Behaviour.h"

namespace zx {

class ParticleBurst : public Behaviour {
  public:
    std::string sprite;  // art name under data/art; empty draws round dots
    int count = 16;
    float lifetime = 0.6f;
    float speed = 2.5f;  // world units per second at the start
    float size = 0.25f;  // world units
    Color color = Color::White();
    float gravity = 0;  // world units per second squared, downwards
    unsigned seed = 1;
    bool destroyWhenDone = false;

    struct Particle {
        Vector2 position;  // relative to the object
        Vector2 velocity;
        float age = 0;
    };

    void OnEnable() override;
    void Update() override;
    void Play();
    bool IsPlaying() const { return playing_; }
    const std::vector<Particle>& Particles() const { return particles_; }

  private:
    std::vector<Particle> particles_;
    bool playing_ = false;
};

}  // namespace zx
