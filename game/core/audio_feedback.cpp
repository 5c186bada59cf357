// Sound effects through the pool with the coin-pitch series, and music loops.
#include <algorithm>

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/sound_library.h"

namespace lw {

bool ModulesFeedback::PlayAudioClipFree(const AudioClipHandle& audio, bool typeCoin) {
    using M = Modules;
    auto clip = GameSounds().Clip(audio);
    if (!clip || M::volumeAction < 1) return false;
    const float now = static_cast<float>(World::Current().GetClock().Time());
    if (typeCoin) {
        // Coins closer than 0.1 s to the last one played are dropped before the series is touched,
        // so they do not raise the pitch.
        if (now - M::oldTimePlayCoin < 0.1f) return false;
        // Zero means no coin yet. Coins 0.2 s apart climb by numChangePith each time up to
        // maxPitchCoin; a gap of 0.5 s or more starts again at minPitchCoin.
        if (M::oldTime == 0.0f || now - M::oldTime >= 0.5f) {
            M::pitchCoin = M::minPitchCoin;
        } else {
            M::pitchCoin = std::min(M::pitchCoin + M::numChangePith, M::maxPitchCoin);
        }
        M::oldTime = now;
    }
    AudioPlayer* chosen = nullptr;
    // Takes the first idle player; references whose object or AudioPlayer is gone are skipped.
    for (const ObjectRef& ref : M::audioSource) {
        auto* player = ref ? ref->GetBehaviour<AudioPlayer>() : nullptr;
        if (!player) continue;
        if (!chosen) chosen = player;  // all busy: the first is cut off
        if (!player->source.IsPlaying()) {
            chosen = player;
            break;
        }
    }
    if (!chosen) return false;
    chosen->source.SetClip(std::move(clip));
    chosen->source.SetLoop(false);
    if (typeCoin) {
        chosen->source.SetPitch(M::pitchCoin);
        M::oldTimePlayCoin = now;
    } else {
        // Players are shared, so one that last played a coin would otherwise keep its raised
        // pitch.
        chosen->source.SetPitch(1.0f);
    }
    chosen->source.Play();
    return true;
}

void ModulesFeedback::PlayAudioClipLoop(const AudioClipHandle& audio, GameObject* tran) {
    if (!tran) return;
    auto* player = tran->GetBehaviour<AudioPlayer>();
    // The player is added once and reused, so a new loop on the same object replaces the old one.
    if (!player) {
        if (!audioDevice) return;
        player = &tran->AddBehaviour<AudioPlayer>(*audioDevice);
    }
    player->source.SetClip(GameSounds().Clip(audio));
    player->source.SetVolume(static_cast<float>(Modules::volumeBackground));
    player->source.SetLoop(true);
    player->source.Play();
}

void CreateAudioPool(GameObject& parent, AudioDevice& device, int count) {
    // Drops references to an earlier pool, so sounds go only to the players made here.
    Modules::audioSource.clear();
    for (int i = 0; i < count; ++i) {
        GameObject& o = parent.GetWorld().Create("AudioSource" + std::to_string(i), &parent);
        o.AddBehaviour<AudioPlayer>(device);
        Modules::audioSource.push_back(o.Ref());
    }
}

}  // namespace lw
