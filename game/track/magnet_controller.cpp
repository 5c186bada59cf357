// The magnet searches at most every 0.1 s; sneakers and the hoverboard only
// take the coins of the hero's lane that it has just run over.
#include "game/track/magnet_controller.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/track/high_items_controller.h"
#include "game/track/item_information.h"

namespace lw {
namespace {

using M = Modules;

// Tells whether a search may start a pull on this object. A coin whose MoveToMagnet is enabled is
// already flying and is refused, while a disabled one left from an earlier pull doesn't count.
// Child 0 is taken as the visible model, so a collected coin, whose model DestroyMe switched off,
// is refused too.
bool IsFreeShownCoin(const GameObject& o) {
    const auto* info = o.GetBehaviour<ItemInformation>();
    if (!info || info->typeItem != TypeItems::coin) return false;
    if (const auto* pull = o.GetBehaviour<MoveToMagnet>(); pull && pull->Enabled()) return false;
    const GameObject* model = o.Child(0);
    return model && model->ActiveSelf();
}

void SetColliderEnabled(GameObject& coin, bool enabled) {
    if (auto* collider = coin.GetBehaviour<BoxCollider>()) collider->SetEnabled(enabled);
}

}  // namespace

void MagnetController::FixedUpdate() {
    const double now = GetWorld().GetClock().Time();
    // The initial -1 lets the first step search at once.
    if (oldTime_ >= 0.0 && now - oldTime_ < 0.1) return;
    oldTime_ = now;
    // Weaker kinds give way: the hoverboard to both the magnet and the power, the sneaker to the
    // magnet alone.
    if (typeMagnet == TypeMagnet::hoverboard && (M::useMagnet || M::usePower)) return;
    if (typeMagnet == TypeMagnet::sneaker && M::useMagnet) return;
    if (!ScenePhysics::HasCurrent()) return;
    GameObject* hero = M::mainCharacter.Get();
    for (BoxCollider* collider : ScenePhysics::Current().OverlapSphere(Object().Position(), radiusMagnet)) {
        GameObject& coin = collider->Object();
        if (!IsFreeShownCoin(coin)) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(coin, Object());
            continue;
        }
        if (!hero) continue;
        const Vec3 h = hero->Position(), c = coin.Position();
        // The coin must lie within 0.5 sideways of the hero, below and behind: with the hero at x
        // 0, a coin at 0.4 can be taken, one at 0.6 can't.
        if (std::fabs(h.x - c.x) <= 0.5f && h.y > c.y && h.z > c.z) SetupCoins(coin, *hero);
    }
}

void MagnetController::SetupCoins(GameObject& coin, GameObject& target) const {
    // A coin keeps its MoveToMagnet between pulls; enabling it starts one.
    auto* pull = coin.GetBehaviour<MoveToMagnet>();
    const bool fresh = pull == nullptr;
    if (fresh) pull = &coin.AddBehaviour<MoveToMagnet>();
    pull->myMagnet = target.Ref();
    pull->speedMove = speedMove;
    pull->radiusEnd = radiusEnd;
    // A kept component is enabled only once its new target, speed and radius are set.
    if (!fresh) pull->SetEnabled(true);
}

void MoveToMagnet::OnEnable() {
    GameObject& coin = Object();
    // The parent must be read before the coin is detached, or DestroyMe could not hand it back.
    oldParent_ = coin.ParentRef();
    coin.SetParent(nullptr, true);
    SetColliderEnabled(coin, false);
}

void MoveToMagnet::FixedUpdate() {
    GameObject* target = myMagnet.Get();
    // A pull that loses its target or meets game over ends without counting the coin.
    if (!target || M::statusGame == StatusGame::over) {
        DestroyMe();
        return;
    }
    GameObject& coin = Object();
    const Vec3 to = target->Position() - coin.Position();
    const float distance = glm::length(to);
    if (distance > radiusEnd) {
        coin.SetRotation(glm::quatLookAtLH(to / distance, Vec3(0, 1, 0)));
        // The step is capped at the remaining distance, so the coin can't overshoot. From 0.25
        // away at speed 0.1 and radiusEnd 0.1 it goes to 0.15, then 0.05, and is counted on the
        // third step.
        coin.SetPosition(coin.Position() + to / distance * std::min(speedMove, distance));
        return;
    }
    if (GameObject* pool = M::poolOthers.Get())
        if (auto* effects = pool->GetBehaviour<HighItemsController>()) effects->PlayEffectEatCoins(coin.Position());
    M::coinPlayer += 1;
    DestroyMe();
}

void MoveToMagnet::DestroyMe() {
    // Makes a second call harmless.
    if (!Enabled()) return;
    GameObject& coin = Object();
    coin.SetParent(oldParent_.Get(), true);
    SetColliderEnabled(coin, true);
    if (auto* info = coin.GetBehaviour<ItemInformation>()) info->ResetItem();
    // Done after ResetItem, so the coin ends hidden whatever the reset did to its model.
    if (GameObject* model = coin.Child(0)) model->SetActive(false);
    SetEnabled(false);
}

void RegisterMagnetTemplateType() {
    // A repeated call changes nothing.
    if (HasBehaviourType("MagnetController")) return;
    RegisterBehaviourType("MagnetController", [](GameObject& o, JsonReader& p) {
        auto& magnet = o.AddBehaviour<MagnetController>();
        magnet.radiusMagnet = p.Number("radiusMagnet", magnet.radiusMagnet);
        magnet.speedMove = p.Number("speedMove", magnet.speedMove);
        magnet.radiusEnd = p.Number("radiusEnd", magnet.radiusEnd);
        const std::string kind = p.Text("typeMagnet", "magnet");
        if (kind == "magnet") magnet.typeMagnet = TypeMagnet::magnet;
        else if (kind == "sneaker") magnet.typeMagnet = TypeMagnet::sneaker;
        else if (kind == "hoverboard") magnet.typeMagnet = TypeMagnet::hoverboard;
        else p.FailAt("typeMagnet", "expected magnet, sneaker or hoverboard, not " + kind);
    });
}

}  // namespace lw
