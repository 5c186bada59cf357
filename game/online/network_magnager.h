// The game's side of the room service: owns the room client and services it
// once per frame, turns its callbacks into the room's state in Modules, and
// runs the room's procedures. A procedure is run only when it is known, its
// arguments have the kinds it takes and its sender may send it: the master's
// procedures only from the master, the joiner's only from the other player.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/image.h"
#include "engine/rooms/room_client.h"
#include "game/core/modules_field_list.h"

namespace lw {

class SendViewEnemyNew;

inline constexpr std::uint32_t kRoomViewId = 1;
inline constexpr const char* kRoomGameVersion = "v1.0";

class NetworkMagnager : public Behaviour, public rooms::RoomListener {
public:
    // `addresses`: the room services ("HOST:PORT"), best first. Without a
    // client (an offline run) the manager never connects.
    NetworkMagnager(std::unique_ptr<rooms::RoomClient> client, std::vector<std::string> addresses);
    ~NetworkMagnager() override;

    // Scene references, set again by each scene that has the dialogs.
    ObjectRef messageFindBox, networkBox, roomBox;
    ObjectRef imageShowLive, cameraRender;
    std::string tranSyncServer = "PreSyncServer", tranSyncClient = "PreSyncClient";
    ObjectRef syncWrite, syncRead;
    // This phone's live picture as JPEG (empty where nothing renders), and
    // how a received picture or avatar is shown; set by the app.
    std::function<std::vector<std::uint8_t>()> capture;
    std::function<void(const ObjectRef& image, const Image& picture)> showLive;
    std::function<PictureHandle(const Image& picture)> showAvatar;
    // The room list's quick messages for a refused join or create.
    std::function<void()> onJoinFailed, onCreateFailed;

    void Awake() override;
    void Update() override;

    rooms::RoomClient* Client() const { return client_.get(); }
    bool Connected() const { return client_ && client_->IsConnected(); }
    bool InLobby() const { return client_ && client_->InLobby(); }
    bool InRoom() const { return client_ && client_->InRoom(); }
    bool IsMaster() const { return client_ && client_->IsMaster(); }
    int PlayerCount() const { return InRoom() ? static_cast<int>(client_->Players().size()) : 0; }
    int RoundTrip() const { return client_ ? client_->RoundTripMilliseconds() : 0; }

    // The operations the dialogs ask for; each returns whether it was sent.
    void ForgetBestRegion() { region_ = 0; }
    void Connect();
    bool JoinRandomRoom();
    bool CreateRoom(const std::string& name);
    bool JoinRoom(const std::string& name);

    void StartGame();
    void SyncAvatar();
    void KickPlayer();
    void CancelRoom();
    // Leaves the quick match's room and keeps its dialog searching.
    void LeaveToSearchAgain();
    void ResetRoom();
    void DisconectNetwork();

    static std::string ImportDataArray(const StringList& listInput, std::string_view charSplit);
    static StringList ExportDataArray(std::string_view dataInput, std::string_view charSplit);

    // RoomListener.
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnRandomJoinFailed() override;
    void OnJoinFailed(rooms::RefusedReason reason) override;
    void OnCreateFailed(rooms::RefusedReason reason) override;
    void OnOtherPlayerLeft(std::uint32_t player) override;
    void OnDisconnected() override;
    void OnProcedure(const rooms::Procedure& procedure) override;
    void OnInstantiated(std::uint32_t objectId, const std::string& templateName, std::uint32_t owner) override;
    void OnState(std::uint32_t objectId, const std::string& bytes) override;

    // Procedures refused so far (unknown, wrong arguments or wrong sender).
    int refusedProcedures = 0;

private:
    void Send(rooms::Target target, const std::string& method, std::vector<rooms::Argument> arguments = {});
    bool FromMaster(std::uint32_t sender) const;
    bool FromOther(std::uint32_t sender) const;
    void Run(const rooms::Procedure& procedure);

    void AskJoinRoom(const std::string& name);
    void SendJoinRoom(const std::string& names);
    void SendKickPlayer(const std::string& name);
    void SendSyncAvatar(const std::string& jpeg);
    void SendNullAvatar();
    void SendSyncServer();
    void SendSyncClient();
    void SendStartGame();

    SendViewEnemyNew* MakeStreamObject(const std::string& templateName, std::uint32_t objectId, bool writing);
    SendViewEnemyNew* FindStreamObject(const std::string& name, bool asReader);
    void DestroyStreams();
    void RefreshDialogs();

    std::unique_ptr<rooms::RoomClient> client_;
    std::vector<std::string> addresses_;
    std::size_t region_ = 0;
    bool connecting_ = false;
    bool searchingAgain_ = false;
    std::map<std::uint32_t, ObjectRef> streams_;  // object id → its scene object
};

// The scene's manager, or null.
NetworkMagnager* FindNetworkMagnager();

}  // namespace lw
