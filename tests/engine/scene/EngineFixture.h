// A live engine for a test, stepped at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

namespace zx::test {

class EngineTest : public ::testing::Test {
  protected:
    Engine engine;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1.0 / 60.0);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace zx::test
