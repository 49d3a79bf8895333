// A test that draws a small scene of the fixture art on a canvas of a given size, with linear filtering.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/DataPath.h"
#include "core/Math.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx::test {

class FixtureSceneTest : public ::testing::Test {
  protected:
    FixtureSceneTest(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SetDataRoot(FixtureRoot());
        Screen::width = width_;
        Screen::height = height_;
    }
    void TearDown() override { SetDataRoot(""); }

    SpriteRenderer* Sprite(const std::string& art, Vector3 at, Vector2 size = {1, 1}) {
        GameObject* object = NewObject(art);
        object->transform.localPosition = at;
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->sprite = art;
        sprite->size = size;
        return sprite;
    }

  private:
    int width_;
    int height_;
};

}  // namespace zx::test
