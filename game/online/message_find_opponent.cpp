// The quick match's search and countdown.
#include "game/online/message_find_opponent.h"

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/online/network_magnager.h"

namespace lw {
namespace {

using M = Modules;

void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

void ShowPicture(const ObjectRef& image, const PictureHandle& picture) {
    if (auto* widget = WidgetOf<ui::Image>(image)) widget->sprite = picture.empty() ? M::iconAvatarNull : picture;
}

}  // namespace

void MessageFindOpponent::Awake() {
    BindMethod("CheckRooms", [this] { CheckRooms(); });
    BindMethod("RunCountTime", [this] { RunCountTime(); });
    BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    BindMethod("PlayAudioShow", [] { M::PlayAudioClipFree(M::audioShowMessage, false); });
    if (auto* close = ChildWidget<ui::Button>(&Object(), "ButtonCloseFind")) close->onClick = [this] { ButtonCloseBox(); };
}

void MessageFindOpponent::Update() {
    if (input && input->HasGesture(Gesture::Back) && GetWorld().GetClock().FrameCount() != openedFrame_) ButtonCloseBox();
}

void MessageFindOpponent::CallStart() {
    openedFrame_ = GetWorld().GetClock().FrameCount();
    if (NetworkMagnager* network = FindNetworkMagnager()) {
        network->ForgetBestRegion();
        network->Connect();
    }
    M::fbEnemyAvatar.clear();
    ShowPicture(myAvatar, M::fbMyAvatar);
    UpdateAvatarEnemy();
    SetShown(iconLoading, true);
    SetShown(numLoading, false);
    countTime = 3;
    randomRoom = false;
    isClose = false;
    CancelInvoke();
    CheckRooms();
}

void MessageFindOpponent::CheckRooms() {
    NetworkMagnager* network = FindNetworkMagnager();
    if (network && network->InRoom() && network->PlayerCount() >= 2) {
        network->SyncAvatar();
        SetShown(iconLoading, false);
        SetShown(numLoading, true);
        ShowCount();
        Invoke("RunCountTime", 1.0);
        return;
    }
    if (network && !network->InRoom()) {
        // A connection that failed is tried again, on the next service when there are several.
        if (!network->Connected()) network->Connect();
        if (network->InLobby() && !randomRoom) randomRoom = network->JoinRandomRoom();
    }
    Invoke("CheckRooms", 1.0);
}

void MessageFindOpponent::RunCountTime() {
    --countTime;
    ShowCount();
    if (countTime >= 1) {
        Invoke("RunCountTime", 1.0);
        return;
    }
    CancelInvoke();
    if (NetworkMagnager* network = FindNetworkMagnager()) network->StartGame();
}

void MessageFindOpponent::ShowCount() {
    if (auto* text = WidgetOf<ui::Text>(numLoading)) text->content = std::to_string(countTime);
}

void MessageFindOpponent::UpdateAvatarEnemy() { ShowPicture(enemyAvatar, M::fbEnemyAvatar); }

void MessageFindOpponent::OnRandomJoinFailed() {
    if (isClose) return;
    if (NetworkMagnager* network = FindNetworkMagnager()) network->CreateRoom("");
}

void MessageFindOpponent::ButtonCloseBox() {
    CancelInvoke();
    FireUiTrigger(&Object(), "TriClose");
    if (NetworkMagnager* network = FindNetworkMagnager(); network && network->InRoom()) network->CancelRoom();
    M::PlayAudioClipFree(M::audioButton, false);
    isClose = true;
}

}  // namespace lw
