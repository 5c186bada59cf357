// The room list: the player's and the room's names, create a named room,
// join a random one, or join one of the first ten listed rooms (rows named
// "Room<name>"), refreshed every 3 s. The rows' template is its own layout.
// Its ranking tab shows the multiplayer leaderboard once the player's own
// score is posted.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/base/colour.h"
#include "engine/rooms/room_wire.h"
#include "game/online/score_board.h"

namespace lw {

class Input;

inline constexpr std::size_t kShownRooms = 10;

class MessageNetwork : public Behaviour {
public:
    ObjectRef contentFullA, loadingTextA, inputNamePlay, inputNameRoom, contentListRoom;
    ObjectRef quickMessageBox, textContentMessage, panelNetwork, panelRanking;
    ObjectRef contentFullB, loadingTextB;
    Leaderboard multiPlayer;  // built under contentFullB
    bool statusPost = false;
    ObjectRef itemTemplate;  // one row, copied under contentListRoom
    Color originColorPlay{0.5f}, originColorRoom{0.5f};
    const Input* input = nullptr;  // the back key closes
    std::vector<std::string> shownRooms;  // "name players/max" of each row

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    void CallStart();
    void UpdateRooms();
    void ButtonCreateRoom();
    void ButtonJoinRandom();
    void ButtonJoinSelect(const std::string& nameRoom);
    void ButtonCloseBox();
    void ButtonNetwork();
    void ButtonRanking();
    void PostDataMultiplayer();
    void ShowQuickMessage(const std::string& messageInput, double timeHide);
    void HideQuickMessage();
    bool CheckAndSavePlay();
    bool CheckAndSaveRoom();
    void ReturnColorPlay();
    void ReturnColorRoom();

    // The service's refusals of a join or a create.
    void OnJoinRefused();
    void OnCreateRefused();
    void OnRandomJoinFailed();

private:
    bool CheckAndSave(const ObjectRef& input, std::string& value, const char* restore);
    void ShowRows(const std::vector<rooms::RoomInfo>& rooms);
    void ClearRows();
    std::vector<rooms::RoomInfo> builtRooms_;
    bool shownContent_ = false;
    long openedFrame_ = -1;
};

// One row of the room list: its click joins the room.
class ButtonRoom : public Behaviour {
public:
    std::string nameRoom = "Room1";
    ObjectRef networkManagerBox;
    void ClickButton();
};

MessageNetwork* FindRoomList();

}  // namespace lw
