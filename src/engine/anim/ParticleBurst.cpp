/*
 * Simulates a ring of particles flying outwards: Play, also run on each enable, restarts the burst
 * from the seed, and Update moves it until every particle has outlived its lifetime.
 */
#include "engine/anim/ParticleBurst.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace zx {

void ParticleBurst::OnEnable() {
    Play();
}

void ParticleBurst::Play() {
    particles_.clear();
    // A fixed pattern with a little jitter from the seed, so bursts look alike but not mechanical.
    unsigned state = seed * 2654435761u + 1;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        // next() stays below 1, so with 16 particles each keeps to the first 60% of its own 22.5
        // degree slice.
        float angle = (float(i) + next() * 0.6f) / float(count) * (2 * std::numbers::pi_v<float>);
        float s = speed * (0.6f + 0.4f * next());
        particles_.push_back({{0, 0}, {std::cos(angle) * s, std::sin(angle) * s}, 0});
    }
    playing_ = true;
}

void ParticleBurst::Update() {
    if (!playing_) {
        return;
    }
    float dt = float(Time::deltaTime);
    // Stays false when count is 0, so an empty burst ends, and may destroy its object, on its
    // first update.
    bool alive = false;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        alive = alive || p.age < lifetime;
    }
    if (!alive) {
        playing_ = false;
        particles_.clear();
        if (destroyWhenDone) {
            Destroy(gameObject);
        }
    }
}

}  // namespace zx
