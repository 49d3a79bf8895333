// A full-screen ad is heard as silence: the window binary plays level 1 on a real SDL audio device (SDL's
// disk driver, which writes the mixed output to a file in real time), Replay brings up an interstitial that
// waits for the player, and the recording is loud before it, silent under it and loud again after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/WindowRun.h"

namespace zx::test {
namespace {

// The device is opened for 16-bit stereo at 44.1 kHz, which the disk driver takes as asked.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// The recording is judged in blocks of a tenth of a second.
constexpr int kBlockFrames = kRate / 10;
constexpr double kBlockSeconds = 0.1;
// Under this peak a block is silence: the held mixer writes exact zeros.
constexpr int kSilentPeak = 8;
// Music: a root-mean-square level well above the noise floor of 16-bit samples.
constexpr double kLoudRms = 300;

constexpr double kMusicSeconds = 2;
constexpr double kAdSeconds = 2.5;

struct Block {
    double rms = 0;
    int peak = 0;
};

std::vector<Block> Blocks(const std::string& raw) {
    std::vector<int16_t> samples(raw.size() / sizeof(int16_t));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(int16_t));
    std::vector<Block> blocks;
    size_t step = size_t(kBlockFrames) * kChannels;
    for (size_t at = 0; at + step <= samples.size(); at += step) {
        double sum = 0;
        int peak = 0;
        for (size_t i = at; i < at + step; ++i) {
            sum += double(samples[i]) * samples[i];
            peak = std::max(peak, std::abs(int(samples[i])));
        }
        blocks.push_back({std::sqrt(sum / double(step)), peak});
    }
    return blocks;
}

double MeanRms(const std::vector<Block>& blocks, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += blocks[i].rms;
    }
    return to > from ? sum / double(to - from) : 0;
}

// The longest run of silent blocks that comes after music; [begin, end).
std::pair<size_t, size_t> SilenceAfterMusic(const std::vector<Block>& blocks) {
    std::pair<size_t, size_t> best{0, 0};
    bool heardMusic = false;
    for (size_t i = 0; i < blocks.size();) {
        if (blocks[i].peak > kSilentPeak) {
            heardMusic = heardMusic || blocks[i].rms >= kLoudRms;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < blocks.size() && blocks[end].peak <= kSilentPeak) {
            ++end;
        }
        if (heardMusic && end < blocks.size() && end - i > best.second - best.first) {
            best = {i, end};
        }
        i = end;
    }
    return best;
}

TEST(AdSilence, TheRecordedMixIsSilentUnderAFullScreenAdAndMusicComesBackAfter) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("config/zorvex"));
    // Every interstitial waits for the player, with no gap required between two of them.
    WriteFile(dir.File("config/zorvex/settings.json"),
              R"({"ads":{"player":"wait","record":{"timeInterstitial":0}}})");
    std::string recording = dir.File("mix.raw");
    std::string script = "wait 1\nad close\nwait 0.5\nclick BtnStart\nwait " + std::to_string(kMusicSeconds) +
                         "\nclick BtnReplayGameClick\nwait " + std::to_string(kAdSeconds) +
                         "\nad close\nwait " + std::to_string(kMusicSeconds) + "\nquit\n";
    RunResult run = RunZorvexWindow(
        dir, script,
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", recording}},
        {"--window", "180x320"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.output.find("sound plays on the silent driver"), std::string::npos)
        << "SDL's disk audio driver did not open:\n"
        << run.output;
    EXPECT_EQ(run.state["ads"]["showing"], nullptr);

    std::vector<Block> blocks = Blocks(ReadFile(recording));
    ASSERT_GT(blocks.size(), size_t((2 * kMusicSeconds + kAdSeconds) / kBlockSeconds))
        << "the device wrote less than the run lasted";
    auto [begin, end] = SilenceAfterMusic(blocks);
    double silentSeconds = double(end - begin) * kBlockSeconds;
    // Frames are paced to the display, so the ad's 2.5 s of frames last about as long on the device.
    EXPECT_GE(silentSeconds, kAdSeconds - 0.5) << "no stretch of silence as long as the ad";
    size_t around = size_t(1.0 / kBlockSeconds);
    ASSERT_GE(begin, around);
    ASSERT_LE(end + around, blocks.size());
    EXPECT_GE(MeanRms(blocks, begin - around, begin), kLoudRms) << "the level's music before the ad";
    EXPECT_GE(MeanRms(blocks, end, end + around), kLoudRms) << "the music once the ad is closed";
}

}  // namespace
}  // namespace zx::test
