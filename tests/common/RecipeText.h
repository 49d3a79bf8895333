// A sound recipe from JSON text that a test expects to be good: the test fails with the reader's fault
// when it is not.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioRecipe.h"

namespace zx::test {

inline AudioRecipe ReadRecipe(const std::string& text) {
    std::string error;
    auto recipe = AudioRecipe::FromJson(text, "test", error);
    EXPECT_TRUE(recipe) << error;
    return recipe.value_or(AudioRecipe{});
}

}  // namespace zx::test
