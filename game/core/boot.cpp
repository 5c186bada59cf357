// Loading scene progress, the launch counter and the resource hand-over.
#include "game/core/boot.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/core/sound_library.h"

namespace lw {
namespace {

using M = Modules;

// Every audio field of Modules by name, for the sound library's field map.
AudioClipHandle* AudioField(const std::string& name) {
    // Built once and holds addresses, so a write through the returned pointer changes the Modules
    // field itself. An unknown name gives null, which ListResourcesGame::Start logs.
    static const std::pair<const char*, AudioClipHandle*> fields[] = {
        {"audioBackgrond", &M::audioBackgrond},     {"audioRoadBonus", &M::audioRoadBonus},
        {"audioButton", &M::audioButton},           {"audioTapPlay", &M::audioTapPlay},
        {"audioOpenBox", &M::audioOpenBox},         {"audioSwipeMove", &M::audioSwipeMove},
        {"audioSwipeUp", &M::audioSwipeUp},         {"audioSwipeDown", &M::audioSwipeDown},
        {"audioUpSkis", &M::audioUpSkis},           {"audioCollider", &M::audioCollider},
        {"audioColliderDie", &M::audioColliderDie}, {"audioSurprise", &M::audioSurprise},
        {"audioShowMessage", &M::audioShowMessage}, {"audioRocket", &M::audioRocket},
        {"audioCable", &M::audioCable},             {"audioTrapoline", &M::audioTrapoline},
        {"audioBrokenGlass", &M::audioBrokenGlass}, {"audioParReborn", &M::audioParReborn},
        {"audioParColSkis", &M::audioParColSkis},   {"audioBonusText", &M::audioBonusText},
        {"audioEatBonusBox", &M::audioEatBonusBox}, {"audioPoStart", &M::audioPoStart},
        {"audioPoNear", &M::audioPoNear},           {"audioPoFar", &M::audioPoFar},
    };
    for (const auto& [field, value] : fields)
        if (name == field) return value;
    return nullptr;
}

}  // namespace

// Invoke finds methods by these names, so they must be bound before CallStart. The chain then runs
// CallRun, CheckProgress until the pool is full, and NextScene.
void LoadController::Awake() {
    BindMethod("CallRun", [this] { CallRun(); });
    BindMethod("CheckProgress", [this] { CheckProgress(); });
    BindMethod("NextScene", [this] { NextScene(); });
}

void LoadController::CallStart() {
    // Published a second before CallRun starts the filling.
    M::poolTerrains = poolTerrains;
    M::poolOthers = poolOthers;
    Invoke("CallRun", 1.0);
}

void LoadController::CallRun() {
    if (startPool) startPool();
    Invoke("CheckProgress", 0.02);
}

void LoadController::CheckProgress() {
    // Without a poolPercent callback the pool counts as full, so loading goes straight on.
    const float fill = poolPercent ? poolPercent() : 1.0f;
    if (auto* bar = WidgetOf<ui::Image>(imgProgress)) {
        bar->fillAmount = std::clamp(fill, 0.0f, 1.0f);
        // Blends by the clamped amount: a fill of 0.25 gives a colour a quarter of the way from
        // colorStart to colorEnd.
        bar->color = colorStart + (colorEnd - colorStart) * bar->fillAmount;
    }
    // Polls again every 0.02 s; the rest of the method therefore runs once, when the fill reaches
    // 1.
    if (fill < 1.0f) {
        Invoke("CheckProgress", 0.02);
        return;
    }
    if (GameObject* panel = effectPanel.Get()) {
        panel->SetActive(true);
        FireUiTrigger(panel, "TriClose");
    }
    // Leaves the closing effect 1.2 s on screen before the scene changes.
    Invoke("NextScene", 1.2);
}

void LoadController::NextScene() {
    CancelInvoke();
    // Must come before LoadScene, so that the panel is already marked to be kept when the scene is
    // replaced.
    KeepTransition();
    GetWorld().LoadScene(nameSceneLoad);
}

// Lifts the panel out of the loading scene in both trees, widgets and game objects, so it can go
// on covering the screen. A panel without a parent widget is left alone, and the next scene then
// opens without the reveal.
void LoadController::KeepTransition() {
    GameObject* panel = effectPanel.Get();
    auto* widget = WidgetOf<ui::Widget>(panel);
    ui::Widget* parent = widget ? widget->Parent() : nullptr;
    if (!parent) return;
    ui::Widget* root = parent;
    while (root->Parent()) root = root->Parent();
    // RemoveChild hands the widget over and AddChild takes it in, so it ends as the last child of
    // the topmost widget.
    root->AddChild(parent->RemoveChild(*widget));
    panel->SetParent(nullptr);
    GetWorld().KeepOnLoad(panel);
    panel->AddBehaviour<TransitionReveal>();
}

// Holds the cover until the new scene has its character, then plays the opening effect once and
// destroys the panel.
void TransitionReveal::Update() {
    if (revealing_) return;
    // Last among the interface's roots, so it covers the new scene's pages.
    auto* widget = WidgetOf<ui::Widget>(&Object());
    if (ui::Widget* root = widget ? widget->Parent() : nullptr; root && root->Children().back().get() != widget)
        root->AddChild(root->RemoveChild(*widget));
    // Unscaled time keeps the wait running even when the time scale is 0.
    waited_ += GetWorld().GetClock().UnscaledDeltaTime();
    // The waitAtMost limit uncovers the scene even if no character ever appears.
    if (!M::mainCharacter.Get() && waited_ < waitAtMost) return;
    revealing_ = true;
    FireUiTrigger(&Object(), "TriOpen");
    GetWorld().Destroy(&Object(), 0.5);
}

void LoadDataGame::Awake() {
    GetWorld().GetClock().SetTimeScale(1.0);
    if (Preferences* store = SaveLoadData::Store()) {
        M::totalUseGame = store->GetInt("SaveTotalUseGame", 0);
        // Zero means no launch has been counted yet. The count is saved as 1 below, so later
        // launches skip this branch and keep their reward times.
        if (M::totalUseGame == 0) {
            // The first free rewards wait their full time from the first launch.
            M::SaveNewDateTime("GetSkis", now_);
            M::SaveNewDateTime("GetKey", now_);
        }
        // The cap stops the counter at kMaxLaunches, so it cannot grow without end.
        M::totalUseGame = std::min(M::totalUseGame + 1, kMaxLaunches);
        store->SetInt("SaveTotalUseGame", M::totalUseGame);
        store->Save();
    }
    // Runs even without a store, and after the reward times above have been set.
    M::LoadDataSave(deviceId_, now_);
    M::listResources = listResources;
}

void ListResourcesGame::Start() {
    M::listIconItem = listIconItem;
    M::listIconBonus = listIconBonus;
    M::iconHeadStart = iconHeadStart;
    M::iconScoreBooster = iconScoreBooster;
    M::iconAvatarNull = iconAvatarNull;
    // An empty list here leaves the pool already held by Modules in place.
    if (!audioSource.empty()) M::audioSource = audioSource;
    // Copies each clip of the sound library into the Modules field of the same name; an unknown
    // name is logged and the rest still load.
    for (const auto& [field, clip] : GameSounds().Fields()) {
        if (AudioClipHandle* value = AudioField(field)) *value = clip;
        else LogWarn("sound recipes name an unknown audio field " + field);
    }
    if (auto* text = WidgetOf<ui::Text>(textWaitAMoment)) {
        text->content = Localised("menuWaitMoment");
        text->style.fontId = LanguageFontId(true);
    }
    Clock& clock = GetWorld().GetClock();
    clock.targetFrameRate = 60;
    clock.vsync = false;
}

void TextLoading::Awake() { BindMethod("UpdateText", [this] { UpdateText(); }); }

void TextLoading::CallStart() {
    originText = Localised("topLoading");
    // Drops a pending update, so calling this twice does not leave two chains adding dots at
    // double speed.
    CancelInvoke("UpdateText");
    numDots = 0;
    Invoke("UpdateText", 0.25);
}

void TextLoading::UpdateText() {
    // Counts 1, 2, 3, 0 and round again; the first dot shows after 0.25 s, the next ones a second
    // apart.
    numDots = numDots + 1 > 3 ? 0 : numDots + 1;
    if (auto* text = WidgetOf<ui::Text>(textLoading)) text->content = originText + std::string(std::size_t(numDots), '.');
    Invoke("UpdateText", 1.0);
}

// The terrain pool is shown and hidden together with this object; a pool that no longer exists is
// skipped.
void CheckActiveMain::OnEnable() {
    if (GameObject* pool = M::poolTerrains.Get()) pool->SetActive(true);
}

void CheckActiveMain::OnDisable() {
    if (GameObject* pool = M::poolTerrains.Get()) pool->SetActive(false);
}

}  // namespace lw
