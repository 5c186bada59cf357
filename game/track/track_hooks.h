// Calls from the track into parts that are wired later (audio, HUD effects,
// the hero's ground probe). Each hook may stay empty: the track then skips
// the call, so it runs headless and in tests without those parts.
#pragma once

#include <functional>
#include <string>

#include "game/core/modules_field_list.h"

namespace lw {

struct TrackHooks {
    // Modules.PlayAudioClipFree(clip, isCoins) once the audio part provides it.
    static inline std::function<void(const AudioClipHandle&, bool)> playAudioClipFree;
    // Modules.ShowMessageBonusRoad(kind) of the HUD feedback.
    static inline std::function<void(int)> showMessageBonusRoad;
    // HeroController.GetGroundNear(); 0 when there is no hero.
    static inline std::function<float()> heroGroundNear;
    // The flying avatar effect of the high-score chase, with its label text.
    static inline std::function<void(const std::string&)> createEffectAvatar;
    // Starts fetching the chased friend's picture into the high-score panel.
    static inline std::function<void(const std::string&)> loadAvatar;
};

}  // namespace lw
