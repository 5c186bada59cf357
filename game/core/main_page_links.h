// The main page's calls into parts built above the game core: the hero, the
// chaser, the track, the language table and the other pages. Each link may
// stay empty; the page then skips the call, so it runs alone and in tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/game_types.h"
#include "game/core/modules_field_list.h"
#include "game/core/swipe_input.h"

namespace lw {

class GameObject;

struct MainPageLinks {
    // AllLanguages::Text(key); empty: the key itself.
    static inline std::function<std::string(std::string_view)> localised;
    // The current language's font A (false) or B (true); empty: the runtime's
    // language font for Modules::languages' code.
    static inline std::function<int(bool second)> languageFont;

    // Modules.PlayAudioClipFree(clip, false) and the page's music loop.
    static inline std::function<void(const AudioClipHandle&)> playSound;
    static inline std::function<void(const AudioClipHandle&)> playMusic;

    // HeroController.MoveLeft/MoveRight/MoveUp/MoveDown(first) on the character.
    static inline std::function<void(SwipeDirection, bool first)> heroMove;
    // HeroController.UseSkis().
    static inline std::function<void()> heroUseSkis;
    // HeroController.RunFunctionItem(code, the character's x, true).
    static inline std::function<void(TypeItems)> heroRunFunctionItem;

    // CreateCharacters' hero, board, car and chaser (menu characters).
    static inline std::function<void()> createCharacters;
    // The intro's hero and chaser part; returns the intro's length in seconds.
    static inline std::function<float()> setupCharacterStart;
    // Moves the character and the chaser one intro frame toward their targets.
    static inline std::function<void(float dt)> stepCharacterIntro;
    // SetupCharacterPlay: the hero's SetupShowMenu(0) and ReStart, the chaser's ReStart(false).
    static inline std::function<void()> setupCharacterPlay;
    // The track, camera and fog part of the reset to the menu.
    static inline std::function<void()> resetTrack;
    // CallStart of the page behaviour on a page container's "MainCamera".
    static inline std::function<void(GameObject& pageCamera)> callStartPage;
};

}  // namespace lw
