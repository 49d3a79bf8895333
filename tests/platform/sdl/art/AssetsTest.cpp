// Every shipped asset loads: each art file rasterises, each skeleton reads and has the animations its units
// play, each sound recipe reads and makes sound. A broken asset fails here rather than on a player's screen.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/DataPath.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioSynth.h"
#include "platform/sdl/art/ArtLibrary.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// Names come back without folder or extension and in sorted order, because a directory is read in
// no fixed order and failures should be listed the same way on each run. The extension is compared
// with its dot, so pass ".svg" and not "svg". Subfolders are not entered, and a missing folder
// throws from directory_iterator.
std::vector<std::string> Stems(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(test::ShippedDataRoot() + "/" + folder)) {
        if (entry.path().extension() == extension) {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives an empty string and no error, so the caller's check on what
// it parses has to catch it. Binary mode keeps the bytes as they are on disk.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The art every part of the game names.
const std::vector<std::string> kContractArt = {"flag_red",
                                               "flag_blue",
                                               "route_arrow",
                                               "road_grass",
                                               "road_surface",
                                               "road_line",
                                               "passed_marker",
                                               "hint_marker",
                                               "tutorial_hand",
                                               "coin",
                                               "army_fly",
                                               "burst_star",
                                               "burst_spark",
                                               "number_box",
                                               "cage",
                                               "item_x2",
                                               "trap",
                                               "map_background",
                                               "panel",
                                               "panel_header",
                                               "button_green",
                                               "button_blue",
                                               "button_red",
                                               "button_yellow",
                                               "button_grey",
                                               "switch_on",
                                               "switch_off",
                                               "icon_sound_on",
                                               "icon_sound_off",
                                               "icon_music_on",
                                               "icon_music_off",
                                               "icon_hint",
                                               "icon_skip",
                                               "icon_replay",
                                               "icon_home",
                                               "icon_next",
                                               "icon_video",
                                               "icon_noads",
                                               "icon_settings",
                                               "icon_play",
                                               "icon_close",
                                               "icon_levels",
                                               "heart",
                                               "level_passed",
                                               "level_current",
                                               "level_locked",
                                               "progress_done",
                                               "progress_current",
                                               "progress_todo",
                                               "logo_banner",
                                               "board_button_user",
                                               "board_button_decor",
                                               "board_button_start",
                                               "board_background"};

// Runs the asset tests against the shipped data in place of the fixtures. The skeleton cache
// outlives a single test, so it is emptied on both sides: a skeleton loaded under another root
// must not stand in for a shipped one here, nor a shipped one leak into later tests.
class AssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stems asks ShippedDataRoot directly while the tests open files through DataPath. Both
        // have to lead to the same folder, or the names listed would not be the files read.
        SetDataRoot(test::ShippedDataRoot());
        SkeletonData::ClearCache();
    }
    void TearDown() override {
        SetDataRoot("");
        SkeletonData::ClearCache();
    }
};

// Share of pixels, from 0 to 1, whose alpha is above 32 out of 255, so a faint haze does not count
// as a picture. The caller keeps its surface; the converted copy is freed here.
double OpaqueShare(SDL_Surface* surface) {
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on any byte order, which is what
    // makes row[x * 4 + 3] the alpha below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    size_t opaque = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch and not by width times four, since a surface may pad its rows.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            opaque += row[x * 4 + 3] > 32 ? 1 : 0;
        }
    }
    double share = double(opaque) / double(rgba->w * rgba->h);
    SDL_FreeSurface(rgba);
    return share;
}

TEST_F(AssetsTest, EveryArtFileRasterisesToAVisiblePicture) {
    std::vector<std::string> names = Stems("art", ".svg");
    // With no names the loop would not run and the test would pass without checking anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string svg = ReadText(DataPath("art/" + name + ".svg"));
        auto info = sdl::ArtLibrary::ReadHeader(svg);
        // An ASSERT inside the loop ends the whole test, so art after the first unreadable file
        // goes unchecked until that one is mended. The trace above puts the file's name in the
        // message.
        ASSERT_TRUE(info);
        // The slices taken from two opposite edges must fit in the shorter side. The added 1 lets
        // them meet exactly: with a shorter side of 100, a slice of 50 passes (100 < 101) and 51
        // fails (102 < 101).
        EXPECT_LT(info->slice * 2, std::min(info->width, info->height) + 1);
        for (int side : {24, 256}) {
            SDL_Surface* surface = sdl::ArtLibrary::Rasterise(svg, side, side);
            ASSERT_NE(surface, nullptr) << SDL_GetError();
            // The longer side fills the box asked for, give or take a pixel of rounding, and the
            // shorter one follows from the picture's shape.
            EXPECT_NEAR(std::max(surface->w, surface->h), side, 1);
            // Shape is checked at the large size, where rounding hardly shows. For a 2:1 picture,
            // one pixel off the height at 24 gives 24/11, about 9% out and past the 5% allowed; at
            // 256 it gives 256/127, under 1% out.
            if (side == 256) {
                double aspect = info->width / info->height;
                EXPECT_NEAR(double(surface->w) / surface->h, aspect, aspect * 0.05);
                // At 256 x 256 this asks for at least 656 pixels that can be seen, which catches
                // art that parses but draws nothing.
                EXPECT_GT(OpaqueShare(surface), 0.01);
            }
            SDL_FreeSurface(surface);
        }
    }
}

// Rasterise and RasteriseWhole are given the same art and size, so a seam or shift where bands
// meet would show as differing pixels.
TEST_F(AssetsTest, APictureMadeInBandsMatchesItMadeWhole) {
    std::string svg = ReadText(DataPath("art/map_background.svg"));
    SDL_Surface* banded = sdl::ArtLibrary::Rasterise(svg, 1024, 1024);
    SDL_Surface* whole = sdl::ArtLibrary::RasteriseWhole(svg, 1024, 1024);
    ASSERT_TRUE(banded && whole);
    ASSERT_EQ(banded->w, whole->w);
    ASSERT_EQ(banded->h, whole->h);
    int differing = 0;
    // Looks at one pixel in nine to keep the test quick; a fault one or two pixels across can slip
    // between the samples.
    for (int y = 0; y < whole->h; y += 3) {
        for (int x = 0; x < whole->w; x += 3) {
            // The tolerance of 6 is much tighter than Near's default of 40, because both pictures
            // come from the same art and should differ by no more than rounding.
            differing += test::Near(test::PixelAt(banded, x, y), test::PixelAt(whole, x, y), 6) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(banded);
    SDL_FreeSurface(whole);
}

// Existence is enough here, because the rasterising test goes through the same folder and draws
// whatever it finds. EXPECT lets one run report all the missing names.
TEST_F(AssetsTest, EveryArtNameTheGameUsesIsShipped) {
    for (const std::string& name : kContractArt) {
        EXPECT_TRUE(fs::exists(DataPath("art/" + name + ".svg"))) << name;
    }
}

// What each skeleton must play: its units' animation lists and the named extras.
const std::map<std::string, std::vector<std::string>> kSkeletonAnimations = {
    {"hero", {"attack 1", "attack 2", "attack 3", "die", "idle", "stuck", "walk", "win", "cheer"}},
    {"menemy", {"attack 1", "attack 2", "attack 3", "die", "idle", "walk", "win"}},
    {"renemy", {"attack 1", "attack 2", "idle", "die", "walk", "win"}},
    {"msoldier", {"attack 1", "attack 2", "attack 3", "die", "idle", "run", "win", "cheer"}},
    {"rsoldier", {"attack 1", "attack 2", "idle", "die", "run", "win", "cheer"}},
    {"boss", {"attack 1", "attack 2", "attack 3", "die", "idle", "walk", "win"}},
    {"boss2", {"attack 1", "attack 2", "attack 3", "die", "idle", "walk", "win"}},
    {"boss3", {"attack 1", "attack 2", "attack 3", "die", "idle", "walk", "win"}},
    {"prisoner", {"idle", "free"}},
    {"prisoner2", {"idle", "free"}},
    {"prisoner3", {"idle", "free"}},
    {"itemx2", {"idle"}},
    {"trap", {"idle"}},
    {"win_banner", {"pop up", "idle"}},
    {"lose_banner", {"pop up", "idle"}},
    {"logo_banner", {"pop up", "idle"}},
};

// Checks both ways: each skeleton in the table must have a file, and each file found must load
// even if the table does not list it. Unlisted skeletons skip the animation check but still have
// their durations and art checked.
TEST_F(AssetsTest, EverySkeletonLoadsWithItsAnimationsAndArt) {
    std::vector<std::string> files = Stems("skeletons", ".json");
    for (const auto& [name, wanted] : kSkeletonAnimations) {
        EXPECT_TRUE(std::count(files.begin(), files.end(), name)) << name;
    }
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        auto data = SkeletonData::Load(name);
        ASSERT_NE(data, nullptr);
        if (auto it = kSkeletonAnimations.find(name); it != kSkeletonAnimations.end()) {
            for (const std::string& animation : it->second) {
                EXPECT_NE(data->FindAnimation(animation), nullptr) << animation;
            }
        }
        // Collects the sprites slots start with and those that animations swap in later, so art
        // seen only in the middle of an animation is checked too. The set keeps a shared sprite
        // from being reported twice.
        std::set<std::string> sprites;
        for (const SlotData& slot : data->slots) {
            sprites.insert(slot.sprite);
        }
        for (const auto& [animationName, animation] : data->animations) {
            // Each animation has to last from 0.3 to 1.2 seconds, including ones the table above
            // does not ask for.
            EXPECT_GE(animation.duration, 0.3f) << animationName;
            EXPECT_LE(animation.duration, 1.2f) << animationName;
            for (const auto& [slot, timeline] : animation.slotKeys) {
                for (const SpriteKey& key : timeline.sprite) {
                    sprites.insert(key.sprite);
                }
            }
        }
        sprites.erase("");
        for (const std::string& sprite : sprites) {
            EXPECT_TRUE(fs::exists(DataPath("art/" + sprite + ".svg"))) << sprite;
        }
    }
}

// Root mean square, a measure of loudness over the whole clip: samples 0.6 and -0.8 give
// sqrt((0.36 + 0.64) / 2), about 0.71. An empty clip gives 0 instead of dividing by zero, so it
// fails the loudness check as silence does.
double Rms(const std::vector<float>& pcm) {
    double sum = 0;
    for (float s : pcm) {
        sum += double(s) * s;
    }
    return pcm.empty() ? 0 : std::sqrt(sum / pcm.size());
}

TEST_F(AssetsTest, EverySoundIdHasARecipeThatMakesSound) {
    std::vector<std::string> ids;
    // Covers sfx_0 to sfx_37; the two music ids are added after the loop, making 40. A new sound
    // needs this bound raised to be tested.
    for (int i = 0; i < 38; ++i) {
        ids.push_back("sfx_" + std::to_string(i));
    }
    ids.push_back("music_0");
    ids.push_back("music_1");
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        std::string error;
        auto recipe = AudioRecipe::FromJson(ReadText(DataPath("sound/" + id + ".json")), id, error);
        ASSERT_TRUE(recipe) << error;
        std::vector<float> pcm = SynthesizeRecipe(*recipe, 22050);
        EXPECT_GT(Rms(pcm), 0.01);
        // ASSERT stops at the first bad sample, where EXPECT could print one failure for each of
        // many thousands.
        for (float s : pcm) {
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::abs(s), 1.0f);
        }
        // Music must loop and run for at least 20 seconds, so the repeat is not tiresome; other
        // sounds must be over within 3 seconds.
        if (id.starts_with("music_")) {
            EXPECT_TRUE(recipe->loop);
            EXPECT_GE(recipe->length, 20);
        } else {
            EXPECT_LE(recipe->length, 3);
        }
    }
}

// Recipes are compared as file text, so two files that differ just in spacing count as different
// even though they would sound the same.
TEST_F(AssetsTest, EverySoundThePlayHearsIsItsOwn) {
    // The ids the flows play, each a different recipe; the spare ids may share one.
    std::set<std::string> seen;
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 37}) {
        std::string text = ReadText(DataPath("sound/sfx_" + std::to_string(id) + ".json"));
        // insert reports false in second when the same text is already in the set, so the failure
        // names the later id of a matching pair.
        EXPECT_TRUE(seen.insert(text).second) << "sfx_" << id << " repeats another sound";
    }
}

}  // namespace
}  // namespace zx
