// A fence's signal light: red, green, yellow once, then red and green in
// turn for the rest of its life, each for a random 5 to 10 s.
#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"

namespace lw {

class MeshRenderer;

class ChangeLightFence : public Behaviour {
public:
    Material lightRed;
    Material lightGreen;
    std::optional<Material> lightYellow;
    Vec2 timeChange{5.0f, 10.0f};
    bool lightRedNow = true;
    bool lightYellowNow = false;

    void Awake() override;
    void Start() override;
    void UpdateNewLight();

private:
    void Show(const Material& material);
    void ScheduleNext();
    MeshRenderer* myMesh_ = nullptr;
    Random random_;
};

}  // namespace lw
