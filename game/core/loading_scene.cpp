// Assembly of the loading scene from content/ui/loading_scene.json.
#include "game/core/loading_scene.h"

#include <nlohmann/json.hpp>

#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/core/boot.h"

namespace lw {
namespace {

// A name the layout lacks gives an empty reference instead of an error, so the scene is still
// built without that part.
ObjectRef Part(GameObject& root, const char* name) {
    GameObject* part = root.FindDescendant(name);
    return part ? part->Ref() : ObjectRef{};
}

}  // namespace

// Each behaviour gets its references first and its CallStart afterwards, because a start that ran
// earlier would find them empty.
void BuildLoadingScene(GameContext& game, const LoadingPool& pool, const std::string& nextScene) {
    World& world = game.world;
    const auto file = (game.content / "ui" / "loading_scene.json").string();
    GameObject& page = InstantiateLayout(world, file, game.ui.Root(), nullptr);
    // The animator is added before LoadController starts, since that controller is handed the same
    // panel as its effectPanel.
    if (GameObject* effect = page.FindDescendant("EffectPanel")) effect->AddBehaviour<UiAnimator>("transition");
    auto& text = page.AddBehaviour<TextLoading>();
    text.textLoading = Part(page, "TextLoading");
    text.CallStart();
    auto& load = page.AddBehaviour<LoadController>();
    load.nameSceneLoad = nextScene;
    load.imgProgress = Part(page, "ImgProgress");
    load.effectPanel = Part(page, "EffectPanel");
    load.poolTerrains = pool.object;
    load.startPool = pool.start;
    load.poolPercent = pool.percent;
    // Comes last, so the next scene's name, the bar, the panel and the pool's functions are all
    // set when the controller starts.
    load.CallStart();
}

// The lambdas keep a reference to the world, so it must outlive the registered fields. Objects are
// looked up by name at each read, because the loading scene comes and goes.
void RegisterLoadingFields(FieldRegistry& fields, World& world) {
    fields.Add("loading.bar", [&world] {
        GameObject* page = world.Find("LoadingScene");
        const auto* load = page ? page->GetBehaviour<LoadController>() : nullptr;
        const auto* bar = load ? WidgetOf<ui::Image>(load->imgProgress) : nullptr;
        // Null means there is no bar to read, which a script can tell apart from 0, an empty bar.
        return bar ? nlohmann::json(bar->fillAmount) : nlohmann::json(nullptr);
    });
    fields.Add("loading.curtain", [&world] {
        const GameObject* curtain = world.Find("EffectPanel");
        return nlohmann::json(curtain && curtain->ActiveInHierarchy());
    });
    // What the frame shows is whole: the loading scene, the transition fully
    // covering the screen, or the menu with its character on the track.
    fields.Add("loading.screenWhole", [&world] {
        // The cases are tried in order, and a loading scene in the world settles the answer before
        // curtain or menu is looked at.
        if (world.Find("LoadingScene")) return nlohmann::json(true);
        const auto* curtain = WidgetOf<ui::Widget>(world.Find("EffectPanel"));
        // The small tolerance accepts a fade that is all but complete: alpha 0.995 counts as
        // covering, while 0.95 falls through to the menu test.
        if (curtain && curtain->alpha >= 0.99f) return nlohmann::json(true);
        const GameObject* menu = Modules::containMainGame.Get();
        return nlohmann::json(menu && menu->ActiveInHierarchy() && Modules::mainCharacter.Get() != nullptr);
    });
}

}  // namespace lw
