// Sound effects on a growing pool of players and one music track, silenced by the "Sound" and "Music"
// switches.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace zx {

class SoundController : public Behaviour {
  public:
    static SoundController* Ins;
    // The switches: effects and music are heard only while their key holds 1.
    static constexpr const char* SoundPref = "Sound";
    static constexpr const char* MusicPref = "Music";

    std::vector<Ref<AudioSource>> sources;  // the effect pool; grows when every player is busy
    Ref<AudioSource> backgound;             // the music player
    std::vector<std::string> lstSfx;        // effect clips by id
    std::vector<std::string> lstBgm;        // music clips by id

    void Awake() override;
    void OnDestroy() override;

    void PlaySound(int id, float volume = 1);
    void PlayMusic(int id, float volume = 1, bool loop = true);
    void StopBgMusic();
    void StartBgMusic();
    void BtnClick();
    void PopupOpenClose();
    void PopupClose();

    // How many times each effect id was asked for; read by the state dump and tests.
    const std::map<int, int>& PlayCounts() const { return playCounts_; }
    // The music id last started, -1 before any.
    int CurrentMusic() const { return currentMusic_; }

  private:
    std::map<int, int> playCounts_;
    int currentMusic_ = -1;
};

}  // namespace zx
