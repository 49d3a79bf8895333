// Feeds arbitrary bytes to both skeleton readers, checks that they agree, and plays whatever they accept: the
// file is loaded by a skeleton player through the data folder, and each animation runs once and looped,
// flipped and not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/DataPath.h"
#include "core/Log.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonRead.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "testing/SkeletonCompare.h"

namespace {

constexpr int kMaxAnimations = 8;
constexpr int kStepsPerAnimation = 5;
constexpr double kFrame = 1.0 / 60.0;

// A data folder of its own holding the one skeleton file under test.
struct World {
    World() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvex-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        root = pattern;
        std::filesystem::create_directories(root + "/skeletons");
        zx::SetDataRoot(root);
        static std::string made = root;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        zx::Log::SetEnabled(false);
    }
    std::string root;
    zx::Engine engine;
};

World& TheWorld() {
    // Never destroyed: libFuzzer leaves through exit().
    static World* world = new World();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    // The one-pass reader reads the input's own bytes, with no terminator past them to hide an over-read.
    std::optional<zx::SkeletonData> direct =
        zx::skeleton::ReadDirect(std::string_view(reinterpret_cast<const char*>(data), size));
    // The document reader takes a std::string, so the copy is unavoidable; it holds exactly the input's
    // bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    std::optional<zx::SkeletonData> skeleton = zx::skeleton::ReadDocument(text, fault);
    // The one-pass reader may leave a text to the document reader, but what it reads must be what that reads.
    if (direct && (!skeleton || !zx::test::SameSkeleton(*direct, *skeleton))) {
        std::abort();
    }
    if (!skeleton) {
        return 0;
    }
    {
        std::ofstream file(world.root + "/skeletons/fuzz.json", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zx::SkeletonData::ClearCache();
    zx::GameObject* object = nullptr;
    zx::SkeletonAnimation* player = nullptr;
    {
        zx::Engine::BuildScope scope(world.engine);
        object = zx::NewObject("Skeleton");
        player = object->AddComponent<zx::SkeletonAnimation>();
        player->skeletonName = "fuzz";
    }
    world.engine.Step(kFrame);
    int played = 0;
    for (const auto& [name, animation] : skeleton->animations) {
        if (++played > kMaxAnimations) {
            break;
        }
        for (bool loop : {false, true}) {
            player->flipX = loop;
            auto entry = player->SetAnimation(0, name, loop);
            if (!entry) {
                std::abort();
            }
            // Steps that land before, on and past the end, and one through the frame loop.
            double step = animation.duration > 0 ? animation.duration / 3 : kFrame;
            for (int i = 0; i < kStepsPerAnimation; ++i) {
                player->Advance(step);
            }
            world.engine.Step(kFrame);
        }
    }
    player->Initialize();
    world.engine.Step(kFrame);
    zx::Destroy(object);
    world.engine.Step(kFrame);
    return 0;
}
