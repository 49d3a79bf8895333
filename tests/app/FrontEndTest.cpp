// The desktop front end as a whole: screenshots with and without a window, the windowed game on SDL's
// dummy display, and the fallback to the headless demo when there is no display at all.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/automation/WindowCommands.h"
#include "core/DataPath.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// Owns a fresh directory for one test and deletes it with its contents at scope exit, which
// includes the early return of a failed ASSERT. Files in it must be read before then.
class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so the name has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/zorvex-frontend-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempDir() {
        // With an error_code, remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

struct PngSize {
    int w = 0, h = 0;
    test::Rgb centre;
};

// Gives nullopt when the image cannot be loaded, so a missing screenshot fails the caller's ASSERT
// instead of crashing here.
std::optional<PngSize> ReadPng(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        return std::nullopt;
    }
    // The pixel is read before the surface is freed. Integer halves pick the centre: a 90x160
    // image is sampled at (45, 80).
    PngSize size{surface->w, surface->h, test::PixelAt(surface, surface->w / 2, surface->h / 2)};
    SDL_FreeSurface(surface);
    return size;
}

TEST(ScreenshotTest, AHeadlessRunDrawsItsFrameOffscreen) {
    SetDataRoot(test::FixtureRoot());
    Engine engine;
    Screen::width = 90;
    Screen::height = 160;
    auto* sprite = NewObject("Red")->AddComponent<SpriteRenderer>();
    sprite->sprite = "red";
    TempDir dir;
    ASSERT_TRUE(WriteScreenshot(dir.File("shot.png")));
    auto png = ReadPng(dir.File("shot.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->w, 90);
    EXPECT_EQ(png->h, 160);
    EXPECT_TRUE(test::Near(png->centre, {255, 0, 0}));
    // The parent folders do not exist, so this checks that a failed write is reported as false.
    EXPECT_FALSE(WriteScreenshot(dir.File("missing/folder/shot.png")));
    SetDataRoot("");
}

TEST(ScreenshotTest, TheWindowsWriterTakesOver) {
    std::string asked;
    // This writer creates no file; it records the path and claims success, so a true result below
    // can come from it alone.
    SetScreenshotWriter([&asked](const std::string& path, std::string&) {
        asked = path;
        return true;
    });
    EXPECT_TRUE(WriteScreenshot("frame.png"));
    EXPECT_EQ(asked, "frame.png");
    // The writer holds a reference to the local string, so it must be removed before the test
    // returns.
    SetScreenshotWriter(nullptr);
}

TEST(WindowedRunTest, TheFirstFrameOfTheMenuIsWrittenAtTheWindowsSize) {
    TempDir dir;
    // SDL's dummy drivers give the game a window and sound without a real display or audio device.
    auto run = test::RunGame(
        {"--data-dir", dir.File("data"), "--window", "270x480", "--screenshot", dir.File("first.png")},
        {{"SDL_VIDEODRIVER", "dummy"},
         {"SDL_AUDIODRIVER", "dummy"},
         {"ZORVEX_EXIT_AFTER_FIRST_FRAME", "home"}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto png = ReadPng(dir.File("first.png"));
    ASSERT_TRUE(png) << run.err;
    EXPECT_EQ(png->w, 270);
    EXPECT_EQ(png->h, 480);
}

TEST(WindowedRunTest, AScriptRunsInTheWindowAndTakesScreenshots) {
    TempDir dir;
    {
        // The inner scope closes the stream, which flushes the script to disk before the game
        // starts and reads it.
        std::ofstream script(dir.File("script.txt"));
        // The script's own quit ends this run, as no exit variable is passed below.
        script << "wait 0.5\nscreenshot " << dir.File("later.png") << "\nquit\n";
    }
    auto run = test::RunGame(
        {"--data-dir", dir.File("data"), "--window", "180x320", "--script", dir.File("script.txt")},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto png = ReadPng(dir.File("later.png"));
    ASSERT_TRUE(png) << run.err;
    EXPECT_EQ(png->w, 180);
}

TEST(WindowedRunTest, WithNoDisplayItSaysSoAndPlaysTheHeadlessDemo) {
    TempDir dir;
    // Only the audio driver is set here; naming the dummy video driver as well would provide a
    // display and bypass the fallback.
    auto run =
        test::RunGame({"--data-dir", dir.File("data"), "--seconds", "0.5"}, {{"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("No display"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace zx
