// Shared by the desktop front end's tests: dummy SDL drivers, fixture data, pixels, child runs.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zx::test {

// The fixtures under tests/platform/sdl/fixtures (art, skeletons, sound) as the data root.
std::string FixtureRoot();
std::string ShippedDataRoot();

struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb PixelAt(SDL_Surface* surface, int x, int y);
bool Near(Rgb a, Rgb b, int tolerance = 40);

struct ChildResult {
    int exitCode = -1;
    std::string err;
};
// Runs the game binary with exactly these environment variables (plus PATH and HOME).
ChildResult RunGame(const std::vector<std::string>& args, const std::map<std::string, std::string>& env);

// Counts the log lines that contain `needle` while it lives.
class LogCounter {
  public:
    explicit LogCounter(std::string needle);
    ~LogCounter();
    int Count() const { return *count_; }

  private:
    std::string needle_;
    std::shared_ptr<int> count_;
};

}  // namespace zx::test
