// The goal side of Modules: the held mission and challenge reloaded for a
// run, their two HUD panels, and the grant of a free reward's video.
#pragma once

#include <string>

namespace lw {

struct ModulesGoals {
    // Reload the held goal from its record and restart its progress. A held
    // record the scene cannot use (an item kind or letter it lacks) counts
    // nothing; the player can still give it up.
    static void ResetMissions();
    static void ResetChallenge();
    // The HUD panels: the item kind's icon and "collected/total"; the word's
    // letters, the collected ones marked.
    static void UpdateValueMissions();
    static void UpdateValueChallenge();
    // Grants the reward named by itemBonusViewAds ("Key" or "Skis").
    static void RewardKeysSkis();
    // The letters the scene's track can lay, joined.
    static std::string ChallengeLetters();
};

}  // namespace lw
