// The effect pool grows only when every player is busy; the switches silence without stopping.
#include "tests/game/route/RouteFixture.h"

namespace zx::test {
namespace {

// Checks how effects share a growing list of players and how the sound and music switches act on
// volume. PlaySound and PlayMusic go to the fake audio back end, where a voice stays busy until
// the test ends it, so the test decides which players are free. The list of started clips shows
// whether something really started or just changed its volume.
class SoundControllerTest : public RouteFixture {
  protected:
    // One frame is stepped so that the controller's Start has run before the first sound.
    void SetUp() override {
        RouteFixture::SetUp();
        BuildParts();
        Frames(1);
    }
    float VolumeOf(const Ref<AudioSource>& source) const { return source->volume; }
};

TEST_F(SoundControllerTest, PoolGrowsOnlyWhileEveryPlayerIsBusy) {
    EXPECT_TRUE(sound->sources.empty());
    // No voice ends by itself here, so each of these calls finds the earlier players busy and adds
    // one.
    sound->PlaySound(3);
    sound->PlaySound(4);
    ASSERT_EQ(sound->sources.size(), 2u);
    EXPECT_EQ(sound->sources[0]->clip, "sfx_3");
    EXPECT_EQ(sound->sources[1]->clip, "sfx_4");
    sound->PlaySound(5);
    EXPECT_EQ(sound->sources.size(), 3u);

    // All three players are now idle, and they are reused from the front of the list.
    fakeAudio->FinishAll();
    sound->PlaySound(7);
    sound->PlaySound(8);
    EXPECT_EQ(sound->sources.size(), 3u) << "idle players are reused";
    EXPECT_EQ(sound->sources[0]->clip, "sfx_7");
    EXPECT_EQ(sound->sources[1]->clip, "sfx_8");
    // The count goes by sound id and not by player, so id 5 keeps its single play.
    EXPECT_EQ(sound->PlayCounts().at(5), 1);
}

TEST_F(SoundControllerTest, SoundSwitchOffStillStartsTheClipSilentAndQuietsBusyPlayersItPasses) {
    sound->PlaySound(1);
    sound->PlaySound(2);
    // Voices are ordered by rising id, so the last entry is the newest start, the one on the
    // second player.
    fakeAudio->voices.rbegin()->second.playing = false;  // the second player is idle again
    Prefs::SetInt("Sound", 0);
    // On its way to the idle second player the call passes the busy first one and sets its volume
    // to 0, then starts the new clip silent.
    sound->PlaySound(9);
    ASSERT_EQ(sound->sources.size(), 2u);
    EXPECT_TRUE(sound->sources[0]->IsPlaying()) << "switching off does not cut a playing effect";
    EXPECT_EQ(VolumeOf(sound->sources[0]), 0);
    EXPECT_EQ(sound->sources[1]->clip, "sfx_9");
    EXPECT_TRUE(sound->sources[1]->IsPlaying());
    EXPECT_EQ(VolumeOf(sound->sources[1]), 0);

    Prefs::SetInt("Sound", 1);
    // Both players are busy again, so this effect goes to a third player, at the volume passed in.
    sound->PlaySound(10, 0.5f);
    EXPECT_EQ(VolumeOf(sound->sources[2]), 0.5f);
}

TEST_F(SoundControllerTest, MusicSwitchStartsSilentAndTurningItOnIsHeardWithoutRestart) {
    Prefs::SetInt("Music", 0);
    sound->PlayMusic(1, 1, true);
    AudioSource& music = *sound->backgound;
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(music.clip, "music_1");
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.volume, 0);
    // Starts counted so far. Turning the music on must raise the volume without adding to this
    // number, or the track would jump back to its beginning.
    size_t starts = fakeAudio->started.size();
    sound->StartBgMusic();
    EXPECT_EQ(music.volume, 1);
    EXPECT_EQ(fakeAudio->started.size(), starts);
    sound->StopBgMusic();
    EXPECT_EQ(music.volume, 0);
    EXPECT_TRUE(music.IsPlaying());

    Prefs::SetInt("Music", 1);
    sound->PlayMusic(1, 1, true);
    EXPECT_EQ(fakeAudio->started.size(), starts + 1) << "the same track starts again from its beginning";
    EXPECT_EQ(music.volume, 1);
}

TEST_F(SoundControllerTest, ButtonHandlersAndUnknownIds) {
    sound->BtnClick();
    sound->PopupOpenClose();
    sound->PopupClose();
    EXPECT_EQ(fakeAudio->started, (std::vector<std::string>{"sfx_5", "sfx_20", "sfx_37"}));
    sound->PlaySound(40);
    sound->PlaySound(-1);
    // No clip starts for this track id either, so the total stays at the three button sounds.
    sound->PlayMusic(2);
    EXPECT_EQ(fakeAudio->started.size(), 3u);
    EXPECT_TRUE(Logged("no clip for sound id 40"));
}

}  // namespace
}  // namespace zx::test
