// The hero's calls out, handed to the run lifecycle (save-me offer, game
// over, head-start lock) and to the scene's widgets and sounds; camera,
// chaser and room calls stay undone until those parts exist.
#pragma once

#include "game/core/run_lifecycle.h"
#include "game/runner/hero_scene.h"

namespace lw {

class LifecycleHeroScene : public HeroScene {
public:
    LifecycleHeroScene(RunLifecycle& lifecycle, RunScene& widgets) : lifecycle_(lifecycle), widgets_(widgets) {}

    void PlaySound(const AudioClipHandle& clip) override { widgets_.PlaySound(clip); }
    void PlayParticles(GameObject& effect) override { widgets_.PlayParticles(effect); }
    void OpenSaveMe() override { lifecycle_.OpenSaveMe(); }
    void HandleGameOver() override { lifecycle_.HandleGameOver(); }
    void SetAllowHoverbike(bool allow) override { lifecycle_.SetAllowHoverbike(allow); }
    void SetText(GameObject& text, const std::string& value) override { widgets_.SetText(text, value); }
    void SetImageEnabled(GameObject& image, bool enabled) override { widgets_.SetImageEnabled(image, enabled); }
    void FireTrigger(GameObject& animated, const std::string& trigger) override {
        widgets_.FireTrigger(animated, trigger);
    }

private:
    RunLifecycle& lifecycle_;
    RunScene& widgets_;
};

}  // namespace lw
