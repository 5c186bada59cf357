// The quick match's search and countdown.
#include "game/online/message_find_opponent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/rooms/room_client.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/online/network_magnager.h"
#include "game/online/room_texts.h"

namespace lw {
namespace {

using M = Modules;

void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

// The service lists rooms oldest first. Of two searches alone in their
// rooms only the younger room's player moves, so the two never cross.
bool OlderRoomWaits(const std::vector<rooms::RoomInfo>& list, const std::string& own) {
    const auto self = std::find_if(list.begin(), list.end(), [&](const rooms::RoomInfo& r) { return r.name == own; });
    // A list without the own room was sent before it existed, unless the list is full.
    if (self == list.end() && list.size() < rooms::kMaxListedRooms) return false;
    // Entries before the own room are the older ones. With A at 2/2, B at 1/2 and the own room C
    // at 1/2, B makes C's player move; B's player sees just the full A ahead and stays. When a
    // full list lacks the own room, the range runs to the end, so each listed room counts as
    // older.
    return std::any_of(list.begin(), self, [](const rooms::RoomInfo& r) { return r.players < r.maxPlayers; });
}

void ShowPicture(const ObjectRef& image, const PictureHandle& picture) {
    if (auto* widget = WidgetOf<ui::Image>(image)) widget->sprite = picture.empty() ? M::iconAvatarNull : picture;
}

}  // namespace

void MessageFindOpponent::Awake() {
    BindMethod("CheckRooms", [this] { CheckRooms(); });
    BindMethod("RunCountTime", [this] { RunCountTime(); });
    BindMethod("LookForRoom", [this] { LookForRoom(); });
    BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    BindMethod("PlayAudioShow", [] { M::PlayAudioClipFree(M::audioShowMessage, false); });
    if (auto* close = ChildWidget<ui::Button>(&Object(), "ButtonCloseFind")) close->onClick = [this] { ButtonCloseBox(); };
}

void MessageFindOpponent::Update() {
    // Back is ignored in the frame that opened the box, so the same press cannot open and close
    // it.
    if (input && input->HasGesture(Gesture::Back) && GetWorld().GetClock().FrameCount() != openedFrame_) ButtonCloseBox();
}

void MessageFindOpponent::CallStart() {
    openedFrame_ = GetWorld().GetClock().FrameCount();
    ShowLocalisedTexts(Object(), {{"TextFindOpponents", "menuFindOpponents"}, {"TextButRoomList", "menuRoomList"}});
    if (NetworkMagnager* network = FindNetworkMagnager()) {
        network->ForgetBestRegion();
        network->Connect();
    }
    ShowPicture(myAvatar, M::fbMyAvatar);
    isClose = false;
    // Its own stream, seeded without drawing from the run's.
    random_.Seed(GetWorld().GetRandom().StateHash());
    SearchAgain();
}

void MessageFindOpponent::SearchAgain() {
    M::fbEnemyAvatar.clear();
    UpdateAvatarEnemy();
    SetShown(iconLoading, true);
    SetShown(numLoading, false);
    countTime = 3;
    // Cleared so that CheckRooms asks for a random join again. Once a request is accepted the flag
    // stays set, which keeps the poll from sending another each second.
    randomRoom = false;
    // Pending polls and countdown steps go first; otherwise a renewed search would run two
    // CheckRooms or LookForRoom chains side by side.
    CancelInvoke();
    CheckRooms();
    LookForRoom();
}

void MessageFindOpponent::CheckRooms() {
    NetworkMagnager* network = FindNetworkMagnager();
    // This path returns without scheduling CheckRooms again: the countdown takes over from the
    // poll.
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

void MessageFindOpponent::LookForRoom() {
    NetworkMagnager* network = FindNetworkMagnager();
    if (!network || network->PlayerCount() >= 2) return;  // met: the countdown runs
    if (network->IsMaster()) {
        rooms::RoomClient& client = *network->Client();
        // The list judged here answers an earlier request; the else branch asks for a fresh one,
        // to be read on the next turn.
        if (OlderRoomWaits(client.RoomList(), client.RoomName())) network->LeaveToSearchAgain();
        else client.RequestRoomList();
    }
    // Also scheduled after a request to leave. SearchAgain cancels this call once the room is left
    // and starts a new chain.
    Invoke("LookForRoom", random_.Range(0.5f, 1.5f));
}

void MessageFindOpponent::RunCountTime() {
    // CheckRooms has shown 3, so the steps show 2 after one second, 1 after two and 0 after three,
    // when the race is requested.
    --countTime;
    ShowCount();
    if (countTime >= 1) {
        Invoke("RunCountTime", 1.0);
        return;
    }
    CancelInvoke();
    // Both players count down and reach this call, but StartGame returns at once for a player who
    // is not the master.
    if (NetworkMagnager* network = FindNetworkMagnager()) network->StartGame();
}

void MessageFindOpponent::ShowCount() {
    if (auto* text = WidgetOf<ui::Text>(numLoading)) text->content = std::to_string(countTime);
}

void MessageFindOpponent::UpdateAvatarEnemy() { ShowPicture(enemyAvatar, M::fbEnemyAvatar); }

void MessageFindOpponent::OnRandomJoinFailed() {
    // The refusal can arrive after the box was closed, and then no room may be made for a player
    // who has stopped searching.
    if (isClose) return;
    if (NetworkMagnager* network = FindNetworkMagnager()) network->CreateRoom("");
}

void MessageFindOpponent::ButtonCloseBox() {
    // Stopped before the room is left, so that no pending poll joins another room or starts the
    // race.
    CancelInvoke();
    FireUiTrigger(&Object(), "TriClose");
    if (NetworkMagnager* network = FindNetworkMagnager(); network && network->InRoom()) network->CancelRoom();
    M::PlayAudioClipFree(M::audioButton, false);
    // Later answers depend on this flag: OnRandomJoinFailed makes no room, and OnCreatedRoom
    // leaves a room whose creation was still under way, unless the room list is open.
    isClose = true;
}

}  // namespace lw
