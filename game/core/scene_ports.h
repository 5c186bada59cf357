// The scene's calls up the folder graph: from the game core into the hero,
// the chaser, the track, the languages and the online pages, and from the
// track into the hero. Calls down (into core or the engine) stay direct.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/core/game_types.h"
#include "game/core/swipe_input.h"

namespace lw {

class World;

// The track's resume point as the track reports it.
struct TrackResumePoint {
    float sceneIndex = 0.0f;
    float runIndex = 0.0f;
    float depth = 0.0f;
    float groundHeight = 0.0f;
    std::string pendingCodes;  // chunk codes joined with ";"
};

// How a page shows the chosen character: idle, stunned after a run, running
// in, cheering.
enum class CharacterPose { idle, stunned, run, cheer, win, lose };

// One per scene, on the scene's own "ScenePorts" object, so it goes with the
// scene and no port outlives what it captured. The app fills the ports while
// it builds the scene; an empty port is skipped, so a part runs alone and in
// tests.
class ScenePorts : public Behaviour {
public:
    // The languages: the current language's text of a key (empty: the key
    // itself) and its font A (false) or B (true).
    std::function<std::string(std::string_view key)> localised;
    // An item of a nested key ("shopPackage", 1) in the current language.
    std::function<std::string(std::string_view key, int item)> localisedItem;
    std::function<int(bool second)> languageFont;

    // The hero: a swipe (the first of a gesture or a repeat), mounting the
    // hoverboard, a run-start item, and the ground just ahead of it.
    std::function<void(SwipeDirection, bool first)> heroMove;
    std::function<void()> heroUseSkis;
    std::function<void(TypeItems)> heroRunFunctionItem;
    // The power-ups' timer panels made ahead as a run starts.
    std::function<void()> prepareItemPanels;
    std::function<float()> heroGroundNear;
    // A revival: the hero's power-ups end, then it runs again.
    std::function<void()> resetHeroItems;
    std::function<void()> restartHero;

    // The menu's characters: build them, start the intro (its length in
    // seconds), move them one intro frame, and put them in place to run.
    std::function<void()> createCharacters;
    std::function<float()> setupCharacterStart;
    std::function<void(float dt)> stepCharacterIntro;
    std::function<void()> setupCharacterPlay;
    // A display copy of the chosen character under `parent`, for the pages.
    std::function<GameObject*(GameObject& parent, CharacterPose pose)> createCharacterDisplay;
    std::function<void(GameObject& display, CharacterPose pose)> poseCharacterDisplay;
    // A revival: the chaser starts over and the track around the hero is cleared.
    std::function<void()> restartChaser;
    std::function<void(const Vec3& centre, float radius)> clearAround;

    // The track, camera and fog part of the reset to the menu; the track's
    // high items back in place; where a quit run would resume.
    std::function<void()> resetTrack;
    std::function<void()> resetHighItems;
    std::function<std::optional<TrackResumePoint>()> pointRunTerrain;

    // The online pages: CallStart of the page behaviour on a page container's
    // "MainCamera", the rivals of a new run, and the high-score chase's
    // flying avatar and picture.
    std::function<void(GameObject& pageCamera)> callStartPage;
    std::function<void()> loadRivalList;
    std::function<void(const std::string& label)> createEffectAvatar;
    std::function<void(const std::string& url)> loadAvatar;

    // The shop and the mystery box page: open a box just bought (it takes
    // none of those held) and come back; the shop page's CallStart.
    std::function<void()> openBoughtBox;
    std::function<void()> callStartShop;
    // The missions and challenge dialogs, refreshed at every return to the
    // menu (this may start their fetches).
    std::function<void()> refreshGoalDialogs;
    // The online race: the corner panel's reset when a race's run starts,
    // leaving the room when the hero's run ends, and the hero standing still
    // once the race is decided.
    std::function<void()> resetRaceView;
    std::function<void()> cancelRoom;
    std::function<void()> heroStopGame;
};

// Creates the scene's ports object and points Modules at it.
ScenePorts& OpenScenePorts(World& world);
// The running scene's ports, or null before a scene made them.
ScenePorts* CurrentPorts();

}  // namespace lw
