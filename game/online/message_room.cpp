// The room dialog's status and buttons.
#include "game/online/message_room.h"

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/online/button_status.h"
#include "game/online/network_magnager.h"

namespace lw {
namespace {

using M = Modules;

void SetText(const ObjectRef& ref, const std::string& text) {
    if (auto* t = WidgetOf<ui::Text>(ref)) t->content = text;
}

}  // namespace

void MessageRoom::Awake() {
    BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    BindMethod("PlayAudioShow", [] { M::PlayAudioClipFree(M::audioShowMessage, false); });
    if (auto* b = ChildWidget<ui::Button>(&Object(), "ButtonKick")) b->onClick = [this] { ButtonKick(); };
    if (auto* b = ChildWidget<ui::Button>(&Object(), "ButtonStartRace")) b->onClick = [this] { ButtonStart(); };
    if (auto* b = ChildWidget<ui::Button>(&Object(), "ButtonCloseRoom")) b->onClick = [this] { ButtonClose(); };
}

void MessageRoom::Update() {
    if (input && input->HasGesture(Gesture::Back)) ButtonClose();
}

void MessageRoom::SetTitle(int players) {
    const NetworkMagnager* network = FindNetworkMagnager();
    // Outside a room the name part is left blank, and with one player the title is just the count,
    // " (1/2)".
    const std::string room = network && network->InRoom() ? network->Client()->RoomName() : "";
    SetText(textTitleMessage, room + " (" + std::to_string(players) + "/2)");
}

void MessageRoom::SetButtons(bool enabled) {
    for (const ObjectRef* button : {&butKick, &butStart}) {
        // A button that is missing or carries no ButtonStatus is skipped.
        GameObject* o = button->Get();
        if (auto* status = o ? o->GetBehaviour<ButtonStatus>() : nullptr) enabled ? status->Enable() : status->Disable();
    }
}

// The state of a player alone in the room. CallStart shows it first, and UpdateStatus returns to
// it when the opponent leaves.
void MessageRoom::ResetDefault() {
    SetTitle(1);
    SetText(nameCompetitor, "COMPETITOR");
    SetButtons(false);
}

void MessageRoom::UpdateStatus() {
    // NetworkMagnager fills the list before it calls this method. No name or one name means there
    // is no opponent to show.
    if (M::listNamePlayer.size() <= 1) {
        ResetDefault();
        return;
    }
    SetTitle(2);
    const NetworkMagnager* network = FindNetworkMagnager();
    // The list has the master first and the guest second on both devices. With {"P1", "P2"} the
    // master therefore shows P2 and the guest shows P1.
    if (network && network->IsMaster()) {
        SetText(nameCompetitor, M::listNamePlayer[1]);
        SetButtons(true);
    } else {
        // Kick and start are not enabled for a guest; they keep the disabled state set by
        // ResetDefault.
        SetText(nameCompetitor, M::listNamePlayer[0]);
    }
}

void MessageRoom::ButtonKick() {
    if (NetworkMagnager* network = FindNetworkMagnager()) network->KickPlayer();
    M::PlayAudioClipFree(M::audioButton, false);
}

void MessageRoom::ButtonStart() {
    // StartGame checks for the master itself, so a guest's call has no effect.
    if (NetworkMagnager* network = FindNetworkMagnager()) network->StartGame();
}

void MessageRoom::ButtonClose() {
    // Leaving completes later: OnLeftRoom runs ResetRoom, which hides this dialog if it is still
    // shown and, unless a race has started, brings back the room list.
    if (NetworkMagnager* network = FindNetworkMagnager()) network->CancelRoom();
    M::PlayAudioClipFree(M::audioButton, false);
    FireUiTrigger(&Object(), "TriClose");
}

}  // namespace lw
