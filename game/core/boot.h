// The behaviours that bring the game up: the loading scene's controller with
// its progress bar, the main scene's data loader (launch count, first-launch
// reward timers, stored progress), the resource hand-over, the animated
// "loading" text and the switch that shows the track pool with the main page.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/base/colour.h"
#include "engine/base/rect.h"
#include "game/core/modules_field_list.h"
#include "game/platform/platform_services.h"

namespace lw {

class LoadController : public Behaviour {
public:
    std::string nameSceneLoad = "Main";
    ObjectRef poolTerrains, poolOthers;
    ObjectRef imgProgress;  // its fill amount is the progress
    Color colorStart{0.95f, 0.45f, 0.1f, 1.0f};
    Color colorEnd{0.25f, 0.85f, 0.3f, 1.0f};
    ObjectRef effectPanel;  // the closing transition
    // CreatePoolTerrains.CallStart() and GetPercent(); without a pool to
    // fill, the progress is complete at once.
    std::function<void()> startPool;
    std::function<float()> poolPercent;

    void Awake() override;
    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();

private:
    void KeepTransition();
};

class LoadDataGame : public Behaviour {
public:
    // Given at creation, since the loader runs the moment it is created;
    // `now` is the wall-clock time of the launch.
    LoadDataGame(std::string deviceId, const LocalDateTime& now, ObjectRef listResources)
        : listResources(listResources), deviceId_(std::move(deviceId)), now_(now) {}
    ObjectRef listResources;

    // Everything happens when the loader is first created, before the main
    // page starts, so the page's first display sees the stored progress.
    void Awake() override;

    static constexpr int kMaxLaunches = 1000;

private:
    std::string deviceId_;  // the tamper key's source
    LocalDateTime now_;
};

class ListResourcesGame : public Behaviour {
public:
    PictureList listIconItem;
    PictureList listIconBonus;
    PictureHandle iconHeadStart, iconScoreBooster, iconAvatarNull;
    ObjectRef textWaitAMoment;
    ObjectList audioSource;

    void Start() override;
};

class TextLoading : public Behaviour {
public:
    ObjectRef textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    void Awake() override;
    void CallStart();
    void UpdateText();
};

// The loading scene's closing transition, kept over the scene change: it
// stays in front of the new scene's interface until the main page has its
// character (the menu is fully drawn), then fades away. So the player sees
// no empty or black frame between the loading bar and the menu.
class TransitionReveal : public Behaviour {
public:
    float waitAtMost = 2.0f;  // seconds, for a scene without a menu character

    void Update() override;

private:
    float waited_ = 0.0f;
    bool revealing_ = false;
};

// While its object is active the track pool is shown; hidden with it.
class CheckActiveMain : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lw
