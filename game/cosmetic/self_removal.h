// Objects that remove themselves: one-shot effects that play a sound and go,
// indicators that hide once their picture has arrived, and objects an
// animation event switches off.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace lw {

class DestroyParticle : public Behaviour {
public:
    std::string sound;                 // a clip name; empty plays nothing
    std::vector<std::string> listSound;  // when not empty, one of them instead
    float timeMore = 0.0f;             // negative: the object stays

    void Start() override;
};

class AutoDisableMe : public Behaviour {
public:
    ObjectRef imageCheck;  // a picture widget's object
    void FixedUpdate() override;
};

class DisableMe : public Behaviour {
public:
    void Awake() override;
    void DisableObjects();
};

}  // namespace lw
