// The shared feedback operations of Modules: sound effects through a pool of
// players with the rising coin pitch, music loops, power-up timer panels,
// point effects, HUD banners and reward grants.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "game/core/game_types.h"
#include "game/core/modules_field_list.h"

namespace lw {

// An audio source as part of a scene object: the pooled effect players and
// the music player on the main camera.
class AudioPlayer : public Behaviour {
public:
    explicit AudioPlayer(AudioDevice& device) : source(device) {}
    AudioSource source;
};

// What a power-up timer panel offers to SetPanelShowItem; the runner's
// PanelShowUseItem implements it and hands SetPanelShowItem its maker.
class ItemTimerPanel : public Behaviour {
public:
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    Vec2 timeUseItem{0.0f};
    // The maker SetPanelShowItem added this panel with: a closed panel is
    // hidden, and opened again only for the same maker.
    ItemTimerPanel& (*madeBy)(GameObject& panel) = nullptr;
    // Made ahead by PrepareTimerPanels and never shown yet.
    bool prepared = false;
    // A fresh duration from `range`, elapsed time back to 0.
    virtual void ResetTime(Vec2 range) = 0;
    // A hidden panel shown again: counts from the next frame, as a new one
    // counts from its start.
    virtual void Reopen() { ResetTime(timeUseItem); }
};

struct ModulesFeedback {
    // The device new players use; null leaves music without a player.
    static inline AudioDevice* audioDevice = nullptr;

    // True when a player started the clip (tests read the pool and pitch).
    static bool PlayAudioClipFree(const AudioClipHandle& audio, bool typeCoin);
    static void PlayAudioClipLoop(const AudioClipHandle& audio, GameObject* tran);

    // `addPanel` adds the countdown to a new panel; null: a panel that only shows.
    using AddTimerPanel = ItemTimerPanel& (*)(GameObject& panel);
    static void SetPanelShowItem(TypeItems codeItem, const PictureHandle& icon, AddTimerPanel addPanel = nullptr);
    // Closed panels of `addPanel` made ahead, up to `perSide` in each column
    // counting those there already, so a pickup in play builds none; the
    // first opening of one runs as a new panel's would.
    static void PrepareTimerPanels(AddTimerPanel addPanel, int perSide);
    // Where the timer panel of `numberSlot` sits inside Modules.containMesItems.
    static Vec2 TimerPanelPosition(int numberSlot);
    static void ShowPanelEffectAddPoint(int pointAdd, const Vec3& location, GameObject* parent, float timeDestroy);
    static void ShowMessageBonusRoad(int typeMessage);
    static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const Vec3& pointShow);
};

// `count` pooled players under `parent`, handed to Modules::audioSource.
void CreateAudioPool(GameObject& parent, AudioDevice& device, int count);

}  // namespace lw
