// Scene links and dump fields of the power-ups.
#include "game/runner/power_up_links.h"

#include <array>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "engine/graphics/scene_graphics.h"
#include "engine/scene_physics/scene_physics.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/feedback_behaviours.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/runner/hero_controller.h"
#include "game/runner/panel_show_use_item.h"
#include "game/runner/power_up_models.h"
#include "game/track/barrier.h"
#include "game/track/item_information.h"
#include "game/track/world_items.h"

namespace lw {
namespace {

using M = Modules;
using Json = nlohmann::json;

// Looks the hero up on each call instead of keeping a pointer, so the fields and the port
// registered once follow whatever Modules.mainCharacter refers to at that moment. Null when there
// is no such object or it carries no HeroController.
HeroController* Hero() {
    GameObject* hero = M::mainCharacter.Get();
    return hero ? hero->GetBehaviour<HeroController>() : nullptr;
}

// The names "debug.pickup" accepts, matched exactly, case included. The array size must equal the
// number of rows: a larger size would leave rows with a null name, which the string comparison in
// LayPickup cannot take.
constexpr std::array<std::pair<const char*, TypeItems>, 15> kItemNames{{
    {"coin", TypeItems::coin},
    {"key", TypeItems::key},
    {"sneaker", TypeItems::sneaker},
    {"magnet", TypeItems::magnet},
    {"jetpack", TypeItems::jetpack},
    {"trampoline", TypeItems::trampoline},
    {"xpoint", TypeItems::xpoint},
    {"hoverboard", TypeItems::hoverboard},
    {"scoreBooster", TypeItems::scoreBooster},
    {"headStart", TypeItems::headStart},
    {"mysteryBox", TypeItems::mysteryBox},
    {"hoverbike", TypeItems::hoverbike},
    {"balloon", TypeItems::balloon},
    {"roadBonus", TypeItems::roadBonus},
    {"boxBonus", TypeItems::boxBonus},
}};

// Each row becomes one "panel.<kind>" field in RegisterPowerUpFields, so the names here are part
// of the dump's keys.
constexpr std::array<std::pair<const char*, TypeItems>, 6> kTimedKinds{{
    {"sneaker", TypeItems::sneaker},
    {"magnet", TypeItems::magnet},
    {"jetpack", TypeItems::jetpack},
    {"xpoint", TypeItems::xpoint},
    {"hoverboard", TypeItems::hoverboard},
    {"hoverbike", TypeItems::hoverbike},
}};

// A closed panel stays in the container as an inactive child for its next pickup, so only active
// children count; otherwise a finished power-up would still be reported. Without a container the
// list is empty. The pointers are for immediate use and are gathered afresh on every read.
std::vector<const PanelShowUseItem*> Panels() {
    std::vector<const PanelShowUseItem*> panels;
    if (const GameObject* contain = M::containMesItems.Get())
        for (const ObjectRef& child : contain->Children())
            if (const auto* panel = child && child->ActiveSelf() ? child->GetBehaviour<PanelShowUseItem>() : nullptr)
                panels.push_back(panel);
    return panels;
}

// A one-step pickup: the item sits on the hero's collider and goes away.
std::string LayPickup(const std::string& name) {
    // The returned text is the setter's outcome: empty for success, otherwise the reason nothing
    // was laid.
    HeroController* hero = Hero();
    if (!hero) return "no hero";
    for (const auto& [itemName, type] : kItemNames) {
        if (name != itemName) continue;
        GameObject& self = hero->Object();
        const GameObject* collider = self.FindChild("Collider");
        GameObject& item = self.GetWorld().Create("DebugPickup");
        item.SetPosition(collider ? collider->Position() : self.Position());
        item.AddBehaviour<BoxCollider>(Vec3(1.5f), Vec3(0.0f), true);
        item.AddBehaviour<ItemInformation>().typeItem = type;
        GameObject& model = self.GetWorld().Create("Model", &item);
        // The balloon goes with the hero: it shows the real one's look.
        if (const auto mesh = WorldItemMesh(type)) model.AddBehaviour<MeshRenderer>(mesh, Material{});
        // The delay leaves time for the physics step that picks the item up, and an item nobody
        // took does not stay in the track.
        self.GetWorld().Destroy(&item, 0.5);
        return {};
    }
    return "unknown item " + name;
}

// A front hit on an obstacle, as a contact would deliver it.
std::string FrontHit(const std::string&) {
    // The contact goes straight to the hero's handler, so no physics step is needed and the
    // obstacle has to exist only for the length of that call. The field's value is ignored.
    HeroController* hero = Hero();
    if (!hero) return "no hero";
    World& world = hero->GetWorld();
    GameObject& obstacle = world.Create("DebugObstacle");
    obstacle.AddBehaviour<BarrierInformation>().typeFalling = TypeFalling::front;
    hero->HandleContactSide(TypeCollider::front, obstacle);
    world.Destroy(&obstacle);
    return {};
}

// A hit on an obstacle's side ("left" or "right" of the hero), as a contact
// would deliver it while the hero changes lane into it.
std::string SideHit(const std::string& sideName) {
    HeroController* hero = Hero();
    if (!hero) return "no hero";
    // Checked before anything is created, so a wrong value leaves no obstacle behind; past this
    // line anything but "left" means "right".
    if (sideName != "left" && sideName != "right") return "side must be left or right";
    World& world = hero->GetWorld();
    GameObject& obstacle = world.Create("DebugObstacle");
    obstacle.AddBehaviour<BarrierInformation>();
    hero->HandleContactSide(sideName == "left" ? TypeCollider::left : TypeCollider::right, obstacle);
    world.Destroy(&obstacle);
    return {};
}

}  // namespace

void RegisterPowerUpFields(FieldRegistry& fields) {
    for (const auto& [name, type] : kTimedKinds) {
        // The kind is copied into the closure under its own name, because the field outlives the
        // loop and a structured binding cannot be captured directly in C++17.
        fields.Add(std::string("panel.") + name, [type = type] {
            for (const PanelShowUseItem* panel : Panels())
                if (panel->codeItemNow == type) return Json(panel->cool.Left());
            // Told apart from a panel that has run out but is still playing its close, which stays
            // active and is therefore still found above.
            return Json(-1);
        });
    }
    fields.Add("panelCount", [] { return Json(Panels().size()); });

    fields.Add("debug.pickup", [] { return Json(""); }, LayPickup);
    fields.Add("debug.frontHit", [] { return Json(""); }, FrontHit);
    fields.Add("debug.sideHit", [] { return Json(""); }, SideHit);
}

void ConnectPowerUps(World& world, const std::filesystem::path& contentDir, GameObject* camera,
                     FieldRegistry& fields, ScenePorts& ports) {
    // Fills the model templates in Modules that the hero's power-ups are copied from, so it comes
    // before the ports that can start one.
    BuildPowerUps(world, contentDir, camera);
    ports.prepareItemPanels = PrepareItemPanels;
    // The bonus road's full-screen effect: fades in, holds while the scene
    // changes behind it, fades out and hides.
    if (GameObject* panel = M::panelBGEffectBonus.Get()) {
        panel->AddBehaviour<DeactiveMessageBox>();
        panel->AddBehaviour<UiAnimator>("bgEffectBonus");
    }
    // The hero is looked up when a button is used, not here, so the port may be connected before
    // the hero exists; without one the press does nothing.
    ports.heroRunFunctionItem = [](TypeItems item) {
        if (HeroController* hero = Hero()) hero->RunFunctionItem(item, hero->Object().Position().x, true);
    };
    RegisterPowerUpFields(fields);
}

}  // namespace lw
