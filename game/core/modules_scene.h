// Modules fields that the scene hands over: audio clips and players, and the
// references to the main page's containers, texts, panels, dialogs and effects.
#pragma once

#include "game/core/modules_field_list.h"

// clang-format off
#define LW_MODULES_SCENE_FIELDS(X) \
    X(ObjectList, audioSource, {}) \
    X(float, maxPitchCoin, 0.95f) \
    X(float, minPitchCoin, 0.75f) \
    X(float, pitchCoin, 0.95f) \
    X(float, numChangePith, 0.04f) \
    X(float, oldTime, 0.0f) \
    X(float, oldTimePlayCoin, 0.0f) \
    X(AudioClipHandle, audioBackgrond, {}) \
    X(AudioClipHandle, audioRoadBonus, {}) \
    X(AudioClipHandle, audioButton, {}) \
    X(AudioClipHandle, audioTapPlay, {}) \
    X(AudioClipHandle, audioOpenBox, {}) \
    X(AudioClipHandle, audioSwipeMove, {}) \
    X(AudioClipHandle, audioSwipeUp, {}) \
    X(AudioClipHandle, audioSwipeDown, {}) \
    X(AudioClipHandle, audioUpSkis, {}) \
    X(AudioClipHandle, audioCollider, {}) \
    X(AudioClipHandle, audioColliderDie, {}) \
    X(AudioClipHandle, audioSurprise, {}) \
    X(AudioClipHandle, audioShowMessage, {}) \
    X(AudioClipHandle, audioRocket, {}) \
    X(AudioClipHandle, audioCable, {}) \
    X(AudioClipHandle, audioTrapoline, {}) \
    X(AudioClipHandle, audioBrokenGlass, {}) \
    X(AudioClipHandle, audioParReborn, {}) \
    X(AudioClipHandle, audioParColSkis, {}) \
    X(AudioClipHandle, audioBonusText, {}) \
    X(AudioClipHandle, audioEatBonusBox, {}) \
    X(AudioClipHandle, audioPoStart, {}) \
    X(AudioClipHandle, audioPoNear, {}) \
    X(AudioClipHandle, audioPoFar, {}) \
    X(ObjectRef, containMainGame, {}) \
    X(ObjectRef, containHeroConstruct, {}) \
    X(ObjectRef, containAchievement, {}) \
    X(ObjectRef, containShopItem, {}) \
    X(ObjectRef, containHighScore, {}) \
    X(ObjectRef, containOpenBox, {}) \
    X(ObjectRef, textCoinPlay, {}) \
    X(ObjectRef, textScorePlay, {}) \
    X(ObjectRef, textXPointPlay, {}) \
    X(ObjectRef, textHighScore, {}) \
    X(ObjectRef, containMesItems, {}) \
    X(ObjectRef, containButtonBuy, {}) \
    X(ObjectRef, containEffectAddPoint, {}) \
    X(ObjectRef, panelShowEatItemsLeft, {}) \
    X(ObjectRef, panelShowEatItemsRight, {}) \
    X(ObjectRef, panelEffectAddPoint, {}) \
    X(ObjectRef, panelHighScoreNow, {}) \
    X(ObjectRef, panelViewEnemy, {}) \
    X(ObjectRef, panelGameGuide, {}) \
    X(ObjectRef, panelMissions, {}) \
    X(ObjectRef, panelChallenge, {}) \
    X(ObjectRef, panelBonus, {}) \
    X(ObjectRef, panelCrackGlass, {}) \
    X(ObjectRef, panelBGEffectBonus, {}) \
    X(ObjectRef, panelTextEffectBonus, {}) \
    X(ObjectRef, panelTextEffectWinLose, {}) \
    X(ObjectRef, panelFakeCity, {}) \
    X(ObjectRef, parentResultOnline, {}) \
    X(ObjectRef, mesSaveMeBox, {}) \
    X(ObjectRef, mesNotEnoughKey, {}) \
    X(ObjectRef, bonusFirstBox, {}) \
    X(ObjectRef, resultOnlineBox, {}) \
    X(ObjectRef, parSpeedFly, {}) \
    X(ObjectRef, parReborn, {}) \
    X(ObjectRef, parSkisCollider, {}) \
    X(ObjectRef, itemShoeLeft, {}) \
    X(ObjectRef, itemShoeRight, {}) \
    X(ObjectRef, itemMagnet, {}) \
    X(ObjectRef, itemRocket, {}) \
    X(ObjectRef, itemCable, {}) \
    X(ObjectRef, poolTerrains, {}) \
    X(ObjectRef, poolOthers, {}) \
    X(ObjectList, listHeroUse, {}) \
    X(ObjectList, listSkisUse, {}) \
    X(PictureList, listIconItem, {}) \
    X(PictureList, listIconBonus, {}) \
    X(PictureHandle, iconHeadStart, {}) \
    X(PictureHandle, iconScoreBooster, {}) \
    X(PictureHandle, iconAvatarNull, {}) \
    X(ObjectRef, listResources, {}) \
    X(ObjectRef, mainCharacter, {}) \
    X(ObjectRef, networkManager, {}) \
    X(ObjectRef, textDebug, {})
// clang-format on

namespace lw {

// Gives the game code one shared place to reach clips and scene objects that it does not own. The
// entries start out empty and are filled from the scene; the main page then switches containers
// and panels on and off through them and plays the clips by handle. A reference is resolved with
// Get() at each use, and the result can be null, so users test it before touching the object. The
// field registry expands the same list, which makes the references readable by object name, while
// scenePorts stands outside the list and is therefore not registered.
struct ModulesScene {
    // Each entry becomes a static member that starts with its third argument, so code that runs
    // before the scene is ready finds an empty reference. Keep line comments out of the list: the
    // backslashes join its lines before comments are removed, so one would swallow all entries
    // after it. The coin pitch values belong together: pitchCoin starts at maxPitchCoin, and the
    // span from 0.95 down to 0.75 is five times numChangePith, 0.20 / 0.04 = 5.
    LW_MODULES_SCENE_FIELDS(LW_MODULES_DECLARE_FIELD)
    // The object carrying the running scene's ports (see scene_ports.h); it
    // reads as none once that scene is gone.
    static inline ObjectRef scenePorts;
};

}  // namespace lw
