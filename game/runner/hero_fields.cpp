// Dump fields of the hero, read through Modules.mainCharacter each time so
// that a hero made later or re-made is still the one shown.
#include "game/runner/hero_fields.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hoverboard.h"
#include "game/track/barrier.h"
#include "game/track/terrain_information.h"

namespace lw {
namespace {

using Json = nlohmann::json;

const HeroController* CurrentHero() {
    const GameObject* hero = Modules::mainCharacter.Get();
    return hero ? hero->GetBehaviour<HeroController>() : nullptr;
}

template <class Read>
void AddHeroField(FieldRegistry& registry, const std::string& name, Read read) {
    registry.Add(name, [read] {
        const HeroController* hero = CurrentHero();
        return hero ? Json(read(*hero)) : Json(nullptr);
    });
}

// The run's end: its cause and frame, the obstacle by name, chunk and
// chunk-file line, and the hero's depth in that chunk's file coordinates
// (at the crash the track stops); null before any end.
Json RunEndJson(const HeroController::RunEnd& end) {
    if (end.frame < 0) return Json(nullptr);
    Json out{{"cause", end.cause}, {"frame", end.frame}};
    const GameObject* collider = end.obstacle.Get();
    if (!collider) return out;
    const auto* info = collider->GetBehaviour<BarrierInformation>();
    const GameObject* root = info && info->parentBarrier ? info->parentBarrier.Get() : collider;
    out["obstacle"] = root->Name();
    const auto* barrier = root->GetBehaviour<BarrierController>();
    if (barrier) out["line"] = barrier->contentLine;
    for (const GameObject* o = root; o; o = o->Parent())
        if (const auto* chunk = o->GetBehaviour<TerrainInformation>()) {
            out["chunk"] = chunk->codeTerrain;
            out["zInChunk"] = -o->Position().z;
            break;
        }
    return out;
}

}  // namespace

void RegisterHeroFields(FieldRegistry& registry) {
    AddHeroField(registry, "hero.lane", [](const HeroController& h) { return h.LaneOld(); });
    AddHeroField(registry, "hero.x", [](const HeroController& h) { return h.Object().Position().x; });
    AddHeroField(registry, "hero.y", [](const HeroController& h) { return h.Object().Position().y; });
    AddHeroField(registry, "hero.z", [](const HeroController& h) { return h.Object().Position().z; });
    AddHeroField(registry, "hero.statusHero", [](const HeroController& h) { return static_cast<int>(h.statusHero); });
    AddHeroField(registry, "hero.aniKind", [](const HeroController& h) { return static_cast<int>(h.AniNow()); });
    AddHeroField(registry, "hero.idHero", [](const HeroController& h) { return h.idHero; });
    // The board ridden now, "" on foot.
    AddHeroField(registry, "hero.skisCode", [](const HeroController& h) {
        const GameObject* board = h.SkisNow() ? h.mySkis.Get() : nullptr;
        const auto* skis = board ? board->GetBehaviour<SkisController>() : nullptr;
        return skis ? skis->idSkis : std::string();
    });
    AddHeroField(registry, "hero.aniName",
                 [](const HeroController& h) { return std::string(TypeAniRunName(h.AniNow())); });
    AddHeroField(registry, "hero.balloon", [](const HeroController& h) { return h.Balloon() != nullptr; });
    AddHeroField(registry, "hero.flyingBalloon", [](const HeroController& h) { return h.FlyingBalloon(); });
    registry.Add("hero.runEnd", [] {
        const HeroController* hero = CurrentHero();
        return hero ? RunEndJson(hero->LastRunEnd()) : Json(nullptr);
    });
    AddHeroField(registry, "hero.hideMeshBonus", [](const HeroController& h) { return h.hideMeshBonus; });
}

}  // namespace lw
