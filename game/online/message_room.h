// The room dialog of a named room: who is in it, and for the master the kick
// and start buttons once a second player has come.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class Input;

class MessageRoom : public Behaviour {
public:
    ObjectRef textTitleMessage, nameCompetitor;
    ObjectRef butKick, butStart;  // carry ButtonStatus
    const Input* input = nullptr;  // the back key closes

    void Awake() override;
    void Update() override;

    void CallStart() { ResetDefault(); }
    void ResetDefault();
    void UpdateStatus();
    void ButtonKick();
    void ButtonStart();
    void ButtonClose();

private:
    void SetTitle(int players);
    void SetButtons(bool enabled);
};

}  // namespace lw
