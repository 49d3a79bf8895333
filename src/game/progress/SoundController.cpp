/*
 * Turns a sound or music id into a clip name and plays it: effects on the first idle player of a
 * pool, music on one dedicated player. An id outside its list is logged and dropped before a
 * player is touched. A switch that is off sets the volume to 0 instead of skipping the call, so
 * the clip still runs unheard. Ins is set in Awake and cleared in OnDestroy, so callers test it
 * before use.
 */
#include "game/progress/SoundController.h"
#include "game/progress/SoundIds.h"

#include "core/Log.h"
#include "core/Prefs.h"
#include "engine/scene/GameObject.h"

namespace zx {

SoundController* SoundController::Ins = nullptr;

namespace {

// The switches are read at every call, so a change on the settings screen applies to the next sound.
bool SwitchOn(const char* key) {
    return Prefs::GetInt(key, 1) == 1;
}

const std::string* Clip(const std::vector<std::string>& clips, int id, const char* list) {
    if (id < 0 || static_cast<size_t>(id) >= clips.size()) {
        Log::Error(std::string("no clip for ") + list + " id " + std::to_string(id));
        return nullptr;
    }
    return &clips[static_cast<size_t>(id)];
}

}  // namespace

void SoundController::Awake() {
    Ins = this;
}

void SoundController::OnDestroy() {
    // A newer controller may have taken Ins in its own Awake before this one is destroyed; the
    // test leaves that one in place.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void SoundController::PlaySound(int id, float volume) {
    // Counted before the lookup, so unknown ids and muted sounds show up in PlayCounts too.
    ++playCounts_[id];
    const std::string* clip = Clip(lstSfx, id, "sound");
    if (!clip) {
        return;
    }
    float heard = SwitchOn(SoundPref) ? volume : 0;
    for (const Ref<AudioSource>& ref : sources) {
        AudioSource* source = ref.Get();
        if (!source) {
            continue;
        }
        source->SetVolume(heard);
        if (!source->IsPlaying()) {
            source->clip = *clip;
            source->loop = false;
            source->Play();
            return;
        }
    }
    // Reached only when no player in the pool was idle; the added one joins the pool and is reused
    // later.
    auto* added = gameObject->AddComponent<AudioSource>();
    added->clip = *clip;
    added->loop = false;
    added->SetVolume(heard);
    added->Play();
    sources.emplace_back(added);
}

void SoundController::PlayMusic(int id, float volume, bool loop) {
    const std::string* clip = Clip(lstBgm, id, "music");
    AudioSource* player = backgound.Get();
    if (!clip || !player) {
        return;
    }
    currentMusic_ = id;
    player->SetVolume(SwitchOn(MusicPref) ? volume : 0);
    player->Stop();
    player->clip = *clip;
    player->loop = loop;
    player->Play();
}

// Only silences the player. The track is not stopped, so StartBgMusic just raises the volume
// again.
void SoundController::StopBgMusic() {
    if (AudioSource* player = backgound.Get()) {
        player->SetVolume(0);
    }
}

void SoundController::StartBgMusic() {
    if (AudioSource* player = backgound.Get()) {
        player->SetVolume(1);
    }
}

void SoundController::BtnClick() {
    PlaySound(SoundId::kClick, 1);
}

void SoundController::PopupOpenClose() {
    PlaySound(SoundId::kPopupOpenClose, 1);
}

void SoundController::PopupClose() {
    PlaySound(SoundId::kPopupClose, 1);
}

}  // namespace zx
