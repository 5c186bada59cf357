// The room client's callbacks and the room's procedures, checked before they run.
#include "game/online/network_magnager.h"

#include <algorithm>
#include <span>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/online/message_find_opponent.h"
#include "game/online/message_network.h"
#include "game/online/message_room.h"
#include "game/online/online_names.h"
#include "game/online/room_pictures.h"
#include "game/online/run_effect_view_enemy.h"
#include "game/online/send_view_enemy_new.h"

namespace lw {
namespace {

using M = Modules;
using rooms::Argument;
using rooms::Target;

// Set in Awake and resolved by FindNetworkMagnager, which returns null before that and after the
// object is gone. Callers therefore test the result.
ObjectRef manager;

// `master` accepts the room's first player, `other` accepts a player of the room except this
// device itself. The master counts as `other` for a guest.
enum class From { master, other };

// Every procedure a peer may call: its argument kinds ("t" text, "b" bytes),
// who may send it and whether only the master receives it.
struct Rule {
    std::string_view method;
    // One letter per argument, so the length is also the required argument count; an empty string
    // means no arguments.
    std::string_view kinds;
    From from;
    bool toMaster;
};
// A new procedure needs an entry here and a branch in Run. Without the entry OnProcedure refuses
// it; without the branch it passes the check and does nothing.
constexpr Rule kRules[] = {
    {"AskJoinRoom", "t", From::other, true},     {"SendJoinRoom", "t", From::master, false},
    {"SendKickPlayer", "t", From::master, false}, {"SendSyncAvatar", "b", From::other, false},
    {"SendNullAvatar", "", From::other, false},   {"SendSyncServer", "", From::master, false},
    {"SendSyncClient", "", From::other, true},    {"SendStartGame", "", From::master, false},
};

bool KindsMatch(const std::vector<Argument>& arguments, std::string_view kinds) {
    // The counts are compared first, which keeps the index below inside both sequences.
    if (arguments.size() != kinds.size()) return false;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // A letter other than 't' is read as bytes.
        const Argument::Kind want = kinds[i] == 't' ? Argument::Kind::Text : Argument::Kind::Bytes;
        if (arguments[i].kind != want) return false;
    }
    return true;
}

void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

bool Shown(const ObjectRef& ref) {
    const GameObject* o = ref.Get();
    return o && o->ActiveSelf();
}

MessageFindOpponent* FindDialog(const ObjectRef& box) {
    GameObject* o = box.Get();
    return o ? o->GetBehaviour<MessageFindOpponent>() : nullptr;
}

MessageRoom* RoomDialog(const ObjectRef& box) {
    GameObject* o = box.Get();
    return o ? o->GetBehaviour<MessageRoom>() : nullptr;
}

}  // namespace

NetworkMagnager::NetworkMagnager(std::unique_ptr<rooms::RoomClient> client, std::vector<std::string> addresses)
    : client_(std::move(client)), addresses_(std::move(addresses)) {
    // The client holds a plain pointer to this object, which the destructor takes back.
    if (client_) client_->SetListener(this);
}

NetworkMagnager::~NetworkMagnager() {
    // client_ is destroyed after this body has run; without the reset it could still call a
    // listener that is already being torn down.
    if (client_) client_->SetListener(nullptr);
}

void NetworkMagnager::Awake() {
    manager = ObjectRefOf();
    M::networkManager = ObjectRefOf();
}

void NetworkMagnager::Update() {
    if (client_) client_->Service();
}

void NetworkMagnager::Connect() {
    // The dialogs call this from their polls, every second or every 3 s. The guard turns repeats
    // into no-ops while connected or connecting, and the check for an empty list protects the
    // modulo below.
    if (!client_ || client_->IsConnected() || connecting_ || addresses_.empty()) return;
    // region_ just counts up and the modulo wraps it: with three addresses, a region_ of 4 selects
    // index 1.
    const std::string& address = addresses_[region_ % addresses_.size()];
    connecting_ = client_->Connect(address, kRoomGameVersion, CleanOnlineName(M::namePlayOnline));
    if (!connecting_) {
        LogWarn("room service: cannot connect to " + address);
        // An attempt that fails at once moves on here; one that fails later moves on in
        // OnDisconnected.
        ++region_;
    }
}

bool NetworkMagnager::JoinRandomRoom() { return client_ && client_->JoinRandomRoom(); }

bool NetworkMagnager::CreateRoom(const std::string& name) { return client_ && client_->CreateRoom(CleanOnlineName(name)); }

// The name goes out unchanged, unlike in CreateRoom: it comes from the service's list and has to
// match it.
bool NetworkMagnager::JoinRoom(const std::string& name) { return client_ && client_->JoinRoom(name); }

void NetworkMagnager::Send(Target target, const std::string& method, std::vector<Argument> arguments) {
    // Every call carries kRoomViewId, which the receiving OnProcedure demands.
    if (client_) client_->Call(target, kRoomViewId, method, std::move(arguments));
}

// Joins without a trailing separator: {"a", "b"} with ";" gives "a;b". ExportDataArray restores
// the list as long as no item contains the separator.
std::string NetworkMagnager::ImportDataArray(const StringList& listInput, std::string_view charSplit) {
    std::string joined;
    for (std::size_t i = 0; i < listInput.size(); ++i) {
        if (i > 0) joined += charSplit;
        joined += listInput[i];
    }
    return joined;
}

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an input without a separator gives one
// piece. charSplit is a set of characters, each of which splits on its own, so it is not matched
// as a longer string.
StringList NetworkMagnager::ExportDataArray(std::string_view dataInput, std::string_view charSplit) {
    StringList pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = dataInput.find_first_of(charSplit, start);
        pieces.emplace_back(dataInput.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        // After a separator at the very end, start equals the size. That is still a valid position
        // for substr, and it yields a last empty piece.
        start = at + 1;
    }
}

// ---- operations

void NetworkMagnager::StartGame() {
    // First step of the start handshake. The master makes its stream and sends SendSyncServer; the
    // guest makes its own and answers SendSyncClient; the master then sends SendStartGame to both.
    if (!IsMaster()) return;
    client_->CloseRoom();
    // The stream is instantiated before the procedure is sent, because the guest looks for its
    // reader of this stream while handling SendSyncServer. An id of 0 gives no writer, and
    // syncWrite stays as it was.
    if (SendViewEnemyNew* writer = MakeStreamObject(tranSyncServer, client_->Instantiate(tranSyncServer), true))
        syncWrite = writer->ObjectRefOf();
    Send(Target::Other, "SendSyncServer");
}

void NetworkMagnager::SyncAvatar() {
    // No picture of the player exists on this device, so the placeholder is announced.
    Send(Target::Other, "SendNullAvatar");
}

void NetworkMagnager::KickPlayer() {
    // Index 1 is the guest, so there must be two names. The name is sent along, and the receiver
    // leaves if it is its own.
    if (M::listNamePlayer.size() < 2) return;
    Send(Target::Other, "SendKickPlayer", {Argument::Text(M::listNamePlayer[1])});
}

void NetworkMagnager::CancelRoom() {
    if (InRoom()) client_->LeaveRoom();
}

void NetworkMagnager::LeaveToSearchAgain() {
    // The flag is set only if the request to leave was accepted. OnLeftRoom then reads it to tell
    // this exit from a final one, and it also blocks a second request meanwhile.
    if (!searchingAgain_ && InRoom() && client_->LeaveRoom()) searchingAgain_ = true;
}

void NetworkMagnager::DisconectNetwork() {
    if (client_) client_->Disconnect();
}

// Common clean-up for leaving a room and for losing the connection. It also runs when no room was
// joined, so each step has to cope with missing dialogs and empty streams.
void NetworkMagnager::ResetRoom() {
    DestroyStreams();
    SetShown(cameraRender, false);
    M::listNamePlayer = {};
    if (M::startViewOnline && Shown(M::panelViewEnemy))
        if (RunEffectViewEnemy* view = FindRaceView()) view->StartView(false);
    if (PageMainGame* page = FindMainPage(GetWorld()))
        if (auto* pause = WidgetOf<ui::Button>(page->buttonPause)) pause->interactable = true;
    // Stopped before the box is hidden, so that no search or countdown step acts on a room that is
    // gone.
    if (MessageFindOpponent* find = FindDialog(messageFindBox)) find->Abort();
    SetShown(messageFindBox, false);
    // A player put out of a named room goes back to the room list.
    if (Shown(roomBox)) {
        SetShown(roomBox, false);
        // Once a race has started, its end decides what is shown, and the room list stays closed.
        if (!M::startViewOnline) SetShown(networkBox, true);
    }
}

// ---- callbacks

void NetworkMagnager::OnCreatedRoom() {
    LogInfo("cretate");
    const MessageFindOpponent* find = FindDialog(messageFindBox);
    // The room was finished after the quick match had been closed, and the room list is not open
    // either, so nobody is waiting in it and it is left at once.
    if (find && find->isClose && !Shown(networkBox)) {
        CancelRoom();
        return;
    }
    // The creator is the master and therefore stands at index 0; AskJoinRoom adds the guest at
    // index 1.
    M::listNamePlayer = {CleanOnlineName(M::namePlayOnline)};
}

void NetworkMagnager::OnJoinedRoom() {
    LogInfo("join room");
    // A guest introduces itself to the master, whose AskJoinRoom answers with the full list of
    // names. A room's creator is the master and skips this.
    if (!IsMaster()) Send(Target::Master, "AskJoinRoom", {Argument::Text(CleanOnlineName(M::namePlayOnline))});
    // A room chosen in the room list opens the room dialog.
    if (Shown(networkBox)) {
        SetShown(networkBox, false);
        SetShown(roomBox, true);
        // Shows one player and disabled buttons until the names arrive and RefreshDialogs updates
        // the dialog.
        if (MessageRoom* room = RoomDialog(roomBox)) room->CallStart();
    }
}

void NetworkMagnager::OnLeftRoom() {
    MessageFindOpponent* find = FindDialog(messageFindBox);
    // exchange reads and clears the flag in one step. It stands first in the condition so that the
    // flag is cleared even when the dialog is missing or closed; otherwise a later exit would be
    // taken for a new search.
    if (std::exchange(searchingAgain_, false) && find && !find->isClose) {
        M::listNamePlayer = {};
        find->SearchAgain();
    } else {
        ResetRoom();
    }
    LogInfo("left room");
}

void NetworkMagnager::OnRandomJoinFailed() {
    // Both dialogs are told, and each decides for itself: the quick match makes a room unless it
    // was closed, the room list shows a message if it is active.
    if (MessageFindOpponent* find = FindDialog(messageFindBox); find && Shown(messageFindBox))
        find->OnRandomJoinFailed();
    if (GameObject* list = networkBox.Get())
        if (auto* dialog = list->GetBehaviour<MessageNetwork>()) dialog->OnRandomJoinFailed();
}

void NetworkMagnager::OnJoinFailed(rooms::RefusedReason reason) {
    LogInfo("join refused (" + std::to_string(static_cast<int>(reason)) + ")");
    // The handler is optional; without one the refusal is just logged.
    if (onJoinFailed) onJoinFailed();
}

void NetworkMagnager::OnCreateFailed(rooms::RefusedReason reason) {
    LogInfo("create refused (" + std::to_string(static_cast<int>(reason)) + ")");
    if (onCreateFailed) onCreateFailed();
}

void NetworkMagnager::OnOtherPlayerLeft(std::uint32_t) {
    // A writer exists from the start of the handshake, before startViewOnline is set, so an
    // opponent lost in between already counts as lost in a race.
    const bool raceStarted = M::startViewOnline || syncWrite;
    if (M::startViewOnline)
        if (RunEffectViewEnemy* view = FindRaceView()) view->StartView(true);
    MessageFindOpponent* find = FindDialog(messageFindBox);
    // A master waiting in a named room keeps it for the next player.
    if (!raceStarted && Shown(roomBox)) {
        // Back to the master alone, so that UpdateStatus resets the title and disables kick and
        // start.
        M::listNamePlayer = {CleanOnlineName(M::namePlayOnline)};
        if (MessageRoom* room = RoomDialog(roomBox)) room->UpdateStatus();
    } else if (!raceStarted && find && Shown(messageFindBox) && !find->isClose) {
        // A quick match leaves too, and searches again once out.
        find->Abort();
        // Once the room is left, OnLeftRoom sees the flag and calls SearchAgain. The countdown was
        // aborted first so that it cannot start a race without an opponent.
        LeaveToSearchAgain();
    } else {
        CancelRoom();
    }
    LogInfo("dis room");
}

void NetworkMagnager::OnDisconnected() {
    // Must be read before connecting_ is cleared. It is false only for an attempt that was still
    // under way and had not connected; an established connection that drops gives true, so the
    // next attempt goes to the same service.
    const bool wasConnected = !connecting_ || (client_ && client_->IsConnected());
    connecting_ = false;
    // There is no room left to come back from, so a pending search again must not carry over to a
    // later exit.
    searchingAgain_ = false;
    if (M::startViewOnline) ++M::failNow;
    ResetRoom();
    if (!wasConnected) ++region_;  // the next attempt tries the next service
    LogWarn("room service: the connection was lost");
}

void NetworkMagnager::OnProcedure(const rooms::Procedure& procedure) {
    const Rule* rule = nullptr;
    for (const Rule& r : kRules)
        if (r.method == procedure.method) rule = &r;
    // The order matters: the rule is tested for null before its fields are read. The call then
    // needs matching arguments, a permitted sender and, for toMaster, this device as the master.
    // Run relies on these checks and does not repeat them.
    const bool allowed = procedure.viewId == kRoomViewId && rule && KindsMatch(procedure.arguments, rule->kinds) &&
                         (rule->from == From::master ? FromMaster(procedure.sender) : FromOther(procedure.sender)) &&
                         (!rule->toMaster || IsMaster());
    if (!allowed) {
        // The method name comes from a peer, so the log takes at most its first 32 characters.
        ++refusedProcedures;
        LogWarn("room: refused procedure \"" + procedure.method.substr(0, 32) + "\" from player " +
                std::to_string(procedure.sender));
        return;
    }
    Run(procedure);
}

bool NetworkMagnager::FromMaster(std::uint32_t sender) const {
    // The first entry of the player list is treated as the master; the test for an empty list must
    // precede front(). The own id is not excluded, unlike in FromOther.
    return InRoom() && !client_->Players().empty() && client_->Players().front().id == sender;
}

bool NetworkMagnager::FromOther(std::uint32_t sender) const {
    // The own id is turned away first, then the sender must be in the current player list, so a
    // late call from someone who has left is refused.
    if (!InRoom() || sender == client_->OwnId()) return false;
    const auto& players = client_->Players();
    return std::any_of(players.begin(), players.end(), [&](const rooms::PlayerInfo& p) { return p.id == sender; });
}

void NetworkMagnager::Run(const rooms::Procedure& p) {
    const std::string& m = p.method;
    // No rule has more than one argument, so the first one is the whole payload. Text and bytes
    // both arrive in `data`.
    const std::string text = p.arguments.empty() ? "" : p.arguments.front().data;
    if (m == "AskJoinRoom") AskJoinRoom(text);
    else if (m == "SendJoinRoom") SendJoinRoom(text);
    else if (m == "SendKickPlayer") SendKickPlayer(text);
    else if (m == "SendSyncAvatar") SendSyncAvatar(text);
    else if (m == "SendNullAvatar") SendNullAvatar();
    else if (m == "SendSyncServer") SendSyncServer();
    else if (m == "SendSyncClient") SendSyncClient();
    else if (m == "SendStartGame") SendStartGame();
}

// ---- procedures

void NetworkMagnager::AskJoinRoom(const std::string& name) {
    // The master's list is the reference: itself, then the one other player.
    M::listNamePlayer = {CleanOnlineName(M::namePlayOnline), CleanOnlineName(name)};
    // The guest receives both names in the master's order, and both devices then agree on who is
    // at index 0 and who is at index 1.
    Send(Target::Other, "SendJoinRoom", {Argument::Text(ImportDataArray(M::listNamePlayer, ";"))});
    RefreshDialogs();
}

void NetworkMagnager::SendJoinRoom(const std::string& names) {
    StringList list = ExportDataArray(names, ";");
    // The text comes from the peer, so the list is cut to the room's size and each name is cleaned
    // before it is stored.
    if (list.size() > rooms::kMaxRoomPlayers) list.resize(rooms::kMaxRoomPlayers);
    for (std::string& name : list) name = CleanOnlineName(name);
    M::listNamePlayer = std::move(list);
    RefreshDialogs();
}

void NetworkMagnager::SendKickPlayer(const std::string& name) {
    // Compared in cleaned form, the same form in which the master stored the name it sends.
    if (name == CleanOnlineName(M::namePlayOnline)) CancelRoom();
}

void NetworkMagnager::SendSyncAvatar(const std::string& jpeg) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(jpeg.data());
    // Data that cannot be decoded leaves the picture as it was; the dialog is refreshed in either
    // case.
    if (const auto picture = DecodeRoomAvatar(std::span<const std::uint8_t>(data, jpeg.size()))) {
        if (showAvatar) M::fbEnemyAvatar = showAvatar(*picture);
    }
    if (MessageFindOpponent* find = FindDialog(messageFindBox)) find->UpdateAvatarEnemy();
}

void NetworkMagnager::SendNullAvatar() {
    // No picture is set: SearchAgain has emptied fbEnemyAvatar, so the refresh shows the
    // placeholder.
    if (MessageFindOpponent* find = FindDialog(messageFindBox)) find->UpdateAvatarEnemy();
}

void NetworkMagnager::SendSyncServer() {
    // Second step of the handshake, on the guest. The reader for the master's stream was made by
    // OnInstantiated when the stream was announced.
    if (SendViewEnemyNew* reader = FindStreamObject(tranSyncServer, true)) syncRead = reader->ObjectRefOf();
    // The guest's stream has to exist before the answer goes out, since the master looks for it in
    // SendSyncClient.
    if (SendViewEnemyNew* writer = MakeStreamObject(tranSyncClient, client_->Instantiate(tranSyncClient), true))
        syncWrite = writer->ObjectRefOf();
    Send(Target::Master, "SendSyncClient");
}

// Third step, on the master: it takes the guest's stream as its reader, then starts both.
// FromMaster does not exclude the own id, so the master's own copy of SendStartGame passes the
// check as well.
void NetworkMagnager::SendSyncClient() {
    if (SendViewEnemyNew* reader = FindStreamObject(tranSyncClient, true)) syncRead = reader->ObjectRefOf();
    Send(Target::All, "SendStartGame");
}

void NetworkMagnager::SendStartGame() {
    if (M::startViewOnline) return;  // one race per room
    SetShown(cameraRender, true);
    M::startViewOnline = true;
    // The countdown's timers end before its box is hidden, so nothing asks for a second start
    // during the race.
    if (MessageFindOpponent* find = FindDialog(messageFindBox)) find->Abort();
    SetShown(messageFindBox, false);
    SetShown(networkBox, false);
    SetShown(roomBox, false);
    if (PageMainGame* page = FindMainPage(GetWorld())) page->ClickPlayGame(false);
}

// ---- streaming objects

void NetworkMagnager::OnInstantiated(std::uint32_t objectId, const std::string& templateName, std::uint32_t owner) {
    // Only the two race streams can be created by a peer; another template name is ignored.
    if (templateName != tranSyncServer && templateName != tranSyncClient) return;
    // The own objects are made directly through MakeStreamObject, so their announcement is
    // skipped. A known id is skipped too, since a second object would replace the first in
    // streams_ and leave it out of DestroyStreams.
    if (owner == client_->OwnId() || !FromOther(owner) || streams_.count(objectId)) return;
    MakeStreamObject(templateName, objectId, false);
}

void NetworkMagnager::OnState(std::uint32_t objectId, const std::string& bytes) {
    const auto it = streams_.find(objectId);
    // State for an unknown id or a destroyed object is dropped, which covers data that arrives
    // after DestroyStreams.
    GameObject* object = it == streams_.end() ? nullptr : it->second.Get();
    if (auto* view = object ? object->GetBehaviour<SendViewEnemyNew>() : nullptr) view->ReadState(bytes);
}

SendViewEnemyNew* NetworkMagnager::MakeStreamObject(const std::string& templateName, std::uint32_t objectId,
                                                    bool writing) {
    // An id of 0 stands for a failed instantiation; callers get null and store no reference.
    if (objectId == 0) return nullptr;
    GameObject& object = GetWorld().Create(templateName + "(Clone)", &Object());
    auto& view = object.AddBehaviour<SendViewEnemyNew>();
    view.objectId = objectId;
    view.isWriting = writing;
    view.myImage = imageShowLive;
    // The callbacks below hold a plain pointer to the client this object owns. The stream is
    // created as a child of this object and must not be used after it is gone.
    rooms::RoomClient* client = client_.get();
    view.write = [client](std::uint32_t id, std::string bytes) { return client->WriteState(id, std::move(bytes)); };
    view.roundTrip = [client] { return client->RoundTripMilliseconds(); };
    view.capture = capture;
    view.show = showLive;
    // Called after all the fields are set, so the view starts with its id, role and callbacks in
    // place.
    view.CallStart();
    streams_[objectId] = object.Ref();
    return &view;
}

SendViewEnemyNew* NetworkMagnager::FindStreamObject(const std::string& templateName, bool asReader) {
    const std::string name = templateName + "(Clone)";
    for (const auto& [id, ref] : streams_) {
        GameObject* o = ref.Get();
        auto* view = o ? o->GetBehaviour<SendViewEnemyNew>() : nullptr;
        // Both devices use the same object names, so the role is checked too: with asReader true
        // the view must have isWriting false, and an own writer is not mistaken for the peer's
        // stream.
        if (view && o->Name() == name && view->isWriting != asReader) return view;
    }
    return nullptr;
}

void NetworkMagnager::DestroyStreams() {
    for (const auto& [id, ref] : streams_)
        if (GameObject* o = ref.Get()) GetWorld().Destroy(o);
    streams_.clear();
    // Besides dropping the objects this makes raceStarted false for the next room, because
    // OnOtherPlayerLeft takes a set syncWrite for a race.
    syncWrite = {};
    syncRead = {};
}

void NetworkMagnager::RefreshDialogs() {
    // A hidden room dialog is left alone, so a quick match updates just the list of names.
    if (MessageRoom* room = RoomDialog(roomBox); room && Shown(roomBox)) room->UpdateStatus();
}

NetworkMagnager* FindNetworkMagnager() {
    GameObject* o = manager.Get();
    return o ? o->GetBehaviour<NetworkMagnager>() : nullptr;
}

}  // namespace lw
