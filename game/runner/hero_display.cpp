// The pose is played from Start, once the character's clips are on its player.
#include "game/runner/hero_display.h"

#include "engine/core/prefab.h"
#include "engine/scene_anim/scene_anim.h"
#include "game/runner/character_catalogue.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hero_template.h"

namespace lw {
namespace {

// Cases that break out end at the idle clip, so a character without a stun clip idles instead. The
// win and lose names are returned even when empty, and Play then does nothing.
std::string PoseClip(const HeroController& hero, CharacterPose pose) {
    switch (pose) {
        case CharacterPose::run: return std::string(hero.PickClip("aniRunNormal"));
        case CharacterPose::cheer: return std::string(hero.PickClip("aniActionMenu"));
        case CharacterPose::stunned:
            if (!hero.modelIdelStun.empty()) return hero.modelIdelStun;
            break;
        case CharacterPose::win: return hero.modelIdelWin;
        case CharacterPose::lose: return hero.modelIdelLose;
        case CharacterPose::idle: break;
    }
    return std::string(hero.PickClip("aniIdleMenu"));
}

// Holds the clip name until the copy's Start, when the model's player can be used, and replays on
// each later change.
class HeroDisplayPose : public Behaviour {
public:
    explicit HeroDisplayPose(std::string clip) : clip_(std::move(clip)) {}

    void Start() override {
        started_ = true;
        Play();
    }
    void Change(std::string clip) {
        clip_ = std::move(clip);
        // Before Start only the name is stored; Start then plays the latest one.
        if (started_) Play();
    }

private:
    void Play() {
        GameObject* model = Object().FindChild("Model");
        auto* player = model ? model->GetBehaviour<AnimationPlayer>() : nullptr;
        auto* hero = Object().GetBehaviour<HeroController>();
        if (!player || !hero || clip_.empty()) return;
        // Clips named by the modelIdel fields need not be in any slot, so AddClips may not have
        // added them.
        if (!player->Player().HasClip(clip_)) player->AddClip(clip_);
        hero->CallAniMenu(clip_, 1.0f, true);
    }

    std::string clip_;
    bool started_ = false;
};

}  // namespace

GameObject& CreateHeroDisplay(World& world, const std::filesystem::path& contentDir, const std::string& code,
                              GameObject* parent, CharacterPose pose) {
    // The prefab types are registered before the template that uses them is loaded.
    RegisterRunnerPrefabTypes();
    const auto file = CharacterTemplateFile(contentDir, CatalogueCharacterCode(contentDir, code));
    GameObject& copy = Instantiate(world, LoadPrefab(file), parent);
    auto* hero = copy.GetBehaviour<HeroController>();
    // A template without a hero is returned as it is, with no pose and no parts hidden.
    if (!hero) return copy;
    // Any mode above 0 also stops the hero's own Update and its pickups.
    hero->SetupShowMenu(pose == CharacterPose::run ? 1 : 2);
    const std::string clip = PoseClip(*hero, pose);
    // A character that has run has put its menu props away.
    if (pose != CharacterPose::idle)
        for (const std::string& path : hero->listObjectHide)
            if (GameObject* part = copy.FindChild(path)) part->SetActive(false);
    copy.AddBehaviour<HeroDisplayPose>(clip);
    return copy;
}

// Changes the clip alone. Hidden parts and the shadow stay as CreateHeroDisplay left them, so a
// copy made idle keeps its props when it is later posed running.
void PoseHeroDisplay(GameObject& display, CharacterPose pose) {
    auto* shown = display.GetBehaviour<HeroDisplayPose>();
    const auto* hero = display.GetBehaviour<HeroController>();
    if (shown && hero) shown->Change(PoseClip(*hero, pose));
}

}  // namespace lw
