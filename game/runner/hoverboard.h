// The hoverboard's small behaviours: the spare board shown on the character
// while it owns boards and rides none, the board's sparks, and the catalogue
// record on each board template.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "game/core/modules_field_list.h"

namespace lw {

class CheckUseSkis : public Behaviour {
public:
    // Paths below the character; a template names them before its children exist.
    std::string boneControllSkis;
    std::string meshShowSkis;

    void FixedUpdate() override;
};

class PlaySparksSkis : public Behaviour {
public:
    ObjectRef parLeft;
    ObjectRef parRight;
    // Paths of the sides below the board, for templates and their copies.
    std::string pathLeft;
    std::string pathRight;
    // A spark is a short burst of its emitters.
    float burstTime = 0.2f;

    void Awake() override;
    void Start() override;
    void PlayParticle(bool leftSide);
    void StopParticles();
};

class SkisController : public Behaviour {
public:
    std::string idSkis = "001";
    float costSkis = 10000.0f;
    int noteSkis = 0;
    PictureHandle iconSale;
};

// Every ParticleEmitter in the subtree starts afresh (emitting) or stops.
void RestartEmitters(GameObject& root);
void StopEmitters(GameObject& root);

}  // namespace lw
