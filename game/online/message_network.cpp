// The room list's rows, inputs and buttons.
#include "game/online/message_network.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/widget_template.h"
#include "game/online/network_magnager.h"
#include "game/online/online_names.h"
#include "game/online/room_texts.h"
#include "game/online/score_client.h"

namespace lw {
namespace {

using M = Modules;

// Distance between rows, subtracted from the template's own y: row 0 stays in place and row 2 sits
// 96 lower.
constexpr float kRowStep = 48.0f;
const Color kRed{1.0f, 0.2f, 0.2f, 1.0f};
// The quick messages' keys.
constexpr const char* kNameTaken = "menuRoomTaken";
constexpr const char* kNoRoom = "menuNoRoomFound";
constexpr const char* kRaceStarted = "menuRaceStarted";

// Set in Awake and read by FindRoomList. As a reference it resolves to null once the object is
// gone, so callers must check the result.
ObjectRef listBox;

void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

void SetText(GameObject* root, std::string_view child, const std::string& text) {
    if (auto* t = ChildWidget<ui::Text>(root, child)) t->content = text;
}

}  // namespace

void MessageNetwork::Awake() {
    listBox = ObjectRefOf();
    BindMethod("UpdateRooms", [this] { UpdateRooms(); });
    BindMethod("HideQuickMessage", [this] { HideQuickMessage(); });
    BindMethod("ReturnColorPlay", [this] { ReturnColorPlay(); });
    BindMethod("ReturnColorRoom", [this] { ReturnColorRoom(); });
    BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    BindMethod("PostDataMultiplayer", [this] { PostDataMultiplayer(); });
    multiPlayer.keeper = ObjectRefOf();
    BindMethod("PlayAudioShow", [] { M::PlayAudioClipFree(M::audioShowMessage, false); });
    auto bind = [this](const char* name, std::function<void()> action) {
        // A button the layout lacks is skipped, so one dialog layout may leave some of them out.
        if (auto* b = ChildWidget<ui::Button>(&Object(), name)) b->onClick = std::move(action);
    };
    bind("ButtonCreateRoom", [this] { ButtonCreateRoom(); });
    bind("ButtonJoinRandom", [this] { ButtonJoinRandom(); });
    bind("ButtonCloseNetwork", [this] { ButtonCloseBox(); });
    bind("ButtonNetwork", [this] { ButtonNetwork(); });
    bind("ButtonRankingNetwork", [this] { ButtonRanking(); });
}

void MessageNetwork::Update() {
    // The opening frame is left out, as its back gesture belongs to whatever was shown before.
    if (input && input->HasGesture(Gesture::Back) && GetWorld().GetClock().FrameCount() != openedFrame_) ButtonCloseBox();
}

void MessageNetwork::CallStart() {
    openedFrame_ = GetWorld().GetClock().FrameCount();
    ShowLocalisedTexts(Object(), {{"TextTitleNetwork", "menuOnline"},
                                  {"TextNamePlay", "menuPlayerName"},
                                  {"TextNameRoom", "menuRoomName"},
                                  {"InputNamePlay", "menuPlayerName"},
                                  {"InputNameRoom", "menuRoomName"},
                                  {"TextButCreate", "menuCreateRoom"},
                                  {"TextButRandom", "menuJoinRandom"},
                                  {"TextButNetwork", "menuRoomName"},
                                  {"TextButRanking", "topTopMultiplayer"},
                                  {"LoadingTextA", "topLoading"},
                                  {"LoadingTextB", "topLoading"}});
    if (auto* play = WidgetOf<ui::TextInput>(inputNamePlay)) {
        play->text = M::namePlayOnline;
        // Read before any check can turn the placeholder red; ReturnColorPlay puts this colour
        // back.
        originColorPlay = play->placeholderColor;
    }
    if (auto* room = WidgetOf<ui::TextInput>(inputNameRoom)) {
        room->text = M::nameRoomOnline;
        originColorRoom = room->placeholderColor;
    }
    SetShown(contentFullA, false);
    SetShown(loadingTextA, true);
    SetShown(quickMessageBox, false);
    // It opens on the rooms.
    SetShown(panelNetwork, true);
    SetShown(panelRanking, false);
    // While this is false LateUpdate draws nothing, so the loading text stays until UpdateRooms
    // finds a connection.
    shownContent_ = false;
    builtRooms_.clear();
    if (NetworkMagnager* network = FindNetworkMagnager()) network->Connect();
    // Opening the box again would otherwise add a second repeating timer. The direct call below
    // then fills the list at once instead of after the first 3 s.
    CancelInvoke("UpdateRooms");
    UpdateRooms();
    InvokeRepeating("UpdateRooms", 3.0, 3.0);
}

void MessageNetwork::UpdateRooms() {
    NetworkMagnager* network = FindNetworkMagnager();
    if (!network || !network->Connected()) {
        // Each 3 s tick retries the connection. Connect returns early while an attempt is under
        // way, so repeated calls do not pile up.
        if (network) network->Connect();
        return;
    }
    // The request is answered later. ShowRows below draws the list already held, and LateUpdate
    // picks up the new one when it differs.
    network->Client()->RequestRoomList();
    if (!shownContent_) {
        shownContent_ = true;
        SetShown(contentFullA, true);
        SetShown(loadingTextA, false);
    }
    ShowRows(network->Client()->RoomList());
}

// The rows follow the service's list as soon as it answers.
void MessageNetwork::LateUpdate() {
    const NetworkMagnager* network = FindNetworkMagnager();
    // Comparing with builtRooms_ keeps the rows from being destroyed and rebuilt in every frame;
    // they are replaced when the list changes or UpdateRooms runs.
    if (shownContent_ && network && network->Connected() && network->Client()->RoomList() != builtRooms_)
        ShowRows(network->Client()->RoomList());
}

void MessageNetwork::ShowRows(const std::vector<rooms::RoomInfo>& rooms) {
    const NetworkMagnager* network = FindNetworkMagnager();
    // Inside a room the rows stay as they are and builtRooms_ is not updated, so a changed list is
    // still noticed after leaving.
    if (!network || network->InRoom()) return;
    // Recorded even if the parent turns out to be missing, which stops LateUpdate from trying the
    // same list again each frame. The whole list is kept, not just the shown part.
    builtRooms_ = rooms;
    ClearRows();
    GameObject* parent = contentListRoom.Get();
    if (!parent) return;
    // Of 14 rooms the first ten, indices 0 to 9, get rows.
    for (std::size_t i = 0; i < rooms.size() && i < kShownRooms; ++i) {
        GameObject* row = CopyWidgetTemplate(itemTemplate, parent);
        if (!row) return;
        // A name the service sent is shown and named only in the store's alphabet.
        const std::string name = CleanOnlineName(rooms[i].name);
        const std::string members = std::to_string(rooms[i].players) + "/" + std::to_string(rooms[i].maxPlayers);
        row->SetName("Room" + name);
        if (auto* w = WidgetOf<ui::Widget>(row)) {
            w->name = "Room" + name;
            w->position.y -= kRowStep * float(i);
        }
        SetText(row, "Member", members);
        SetText(row, "Name", name);
        auto& button = row->AddBehaviour<ButtonRoom>();
        // The button keeps the name exactly as the service sent it, not the cleaned one: a join
        // must name the room as the service knows it, and cleaning may have changed the text.
        button.nameRoom = rooms[i].name;
        button.networkManagerBox = ObjectRefOf();
        // The handler refers to a behaviour of the same row, so both go together when the row is
        // destroyed.
        if (auto* b = WidgetOf<ui::Button>(row)) b->onClick = [&button] { button.ClickButton(); };
        shownRooms.push_back(name + " " + members);
    }
}

void MessageNetwork::ClearRows() {
    shownRooms.clear();
    GameObject* parent = contentListRoom.Get();
    // The loop below takes child 0 each time, so it ends only because DestroyImmediate removes the
    // row at once; a deferred destroy would repeat it forever. It empties the whole parent, so
    // nothing but rows may live under contentListRoom.
    if (!parent) return;
    while (GameObject* row = parent->Child(0)) GetWorld().DestroyImmediate(row);
}

// Stores a field's text in `value` if something is left after cleaning. On failure `value` keeps
// its old content, and `restore` names the bound method that resets the field's colour.
bool MessageNetwork::CheckAndSave(const ObjectRef& field, std::string& value, const char* restore) {
    auto* input = WidgetOf<ui::TextInput>(field);
    if (!input) return false;
    // The cleaned text is what gets judged, so an input made up entirely of dropped characters
    // counts as empty.
    const std::string cleaned = CleanOnlineName(input->text);
    if (!cleaned.empty()) {
        value = cleaned;
        // Written back so that the player sees the name that will really be used.
        input->text = cleaned;
        return true;
    }
    input->placeholderColor = kRed;
    Invoke(restore, 1.0);
    return false;
}

bool MessageNetwork::CheckAndSavePlay() {
    // Saving follows the check, so a rejected input does not replace the stored name.
    if (!CheckAndSave(inputNamePlay, M::namePlayOnline, "ReturnColorPlay")) return false;
    M::SaveNetworkNamePlay();
    return true;
}

bool MessageNetwork::CheckAndSaveRoom() {
    if (!CheckAndSave(inputNameRoom, M::nameRoomOnline, "ReturnColorRoom")) return false;
    M::SaveNetworkNameRoom();
    return true;
}

void MessageNetwork::ReturnColorPlay() {
    if (auto* input = WidgetOf<ui::TextInput>(inputNamePlay)) input->placeholderColor = originColorPlay;
}

void MessageNetwork::ReturnColorRoom() {
    if (auto* input = WidgetOf<ui::TextInput>(inputNameRoom)) input->placeholderColor = originColorRoom;
}

void MessageNetwork::ButtonCreateRoom() {
    M::PlayAudioClipFree(M::audioButton, false);
    // The first failure ends the check: with no valid player name the room name is not looked at,
    // and just one field turns red.
    if (!CheckAndSavePlay() || !CheckAndSaveRoom()) return;
    NetworkMagnager* network = FindNetworkMagnager();
    // A false result means the request was not accepted locally, for instance without a network
    // object. A refusal by the service comes later, through OnCreateRefused, and shows the same
    // text.
    if (!network || !network->CreateRoom(M::nameRoomOnline)) ShowQuickMessage(Localised(kNameTaken), 1.0);
}

void MessageNetwork::ButtonJoinRandom() {
    M::PlayAudioClipFree(M::audioButton, false);
    if (!CheckAndSavePlay()) return;
    NetworkMagnager* network = FindNetworkMagnager();
    // Covers a request that could not be made; the service's own answer that no room is free
    // arrives in OnRandomJoinFailed.
    if (!network || !network->JoinRandomRoom()) ShowQuickMessage(Localised(kNoRoom), 1.0);
}

void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
    M::PlayAudioClipFree(M::audioButton, false);
    if (!CheckAndSavePlay()) return;
    NetworkMagnager* network = FindNetworkMagnager();
    if (!network || !network->JoinRoom(nameRoom)) ShowQuickMessage(Localised(kRaceStarted), 1.0);
}

void MessageNetwork::OnJoinRefused() {
    // An answer may arrive after the box was hidden, and then no message is shown or timer
    // started.
    if (Object().ActiveSelf()) ShowQuickMessage(Localised(kRaceStarted), 1.0);
}

void MessageNetwork::OnCreateRefused() {
    if (Object().ActiveSelf()) ShowQuickMessage(Localised(kNameTaken), 1.0);
}

void MessageNetwork::OnRandomJoinFailed() {
    if (Object().ActiveSelf()) ShowQuickMessage(Localised(kNoRoom), 1.0);
}

void MessageNetwork::ShowQuickMessage(const std::string& messageInput, double timeHide) {
    // The previous message's timer must go first. With a message at 0 s and another at 0.8 s, both
    // for 1 s, the old timer would hide the second at 1.0 s instead of 1.8 s.
    CancelInvoke("HideQuickMessage");
    SetShown(quickMessageBox, true);
    if (auto* text = WidgetOf<ui::Text>(textContentMessage)) {
        text->content = messageInput;
        text->style.fontId = LanguageFontId(true);
    }
    Invoke("HideQuickMessage", timeHide);
}

void MessageNetwork::HideQuickMessage() { SetShown(quickMessageBox, false); }

void MessageNetwork::ButtonCloseBox() {
    // The refresh and the ranking poll end with the box. The two colour resets are left pending,
    // so a placeholder that just turned red can still get its colour back.
    CancelInvoke("UpdateRooms");
    CancelInvoke("PostDataMultiplayer");
    CancelInvoke("HideQuickMessage");
    HideQuickMessage();
    FireUiTrigger(&Object(), "TriClose");
    M::PlayAudioClipFree(M::audioButton, false);
}

void MessageNetwork::ButtonNetwork() {
    SetShown(panelNetwork, true);
    SetShown(panelRanking, false);
    M::PlayAudioClipFree(M::audioButton, false);
}

void MessageNetwork::ButtonRanking() {
    SetShown(panelNetwork, false);
    SetShown(panelRanking, true);
    SetShown(contentFullB, false);
    SetShown(loadingTextB, true);
    M::PlayAudioClipFree(M::audioButton, false);
    // Cleared before PostScore is called, so that whenever the callback runs, its true is not
    // overwritten.
    statusPost = false;
    CancelInvoke("PostDataMultiplayer");
    ScoreClient* client = ScoreClient::Instance();
    if (!client) return;
    const ObjectRef self = ObjectRefOf();
    // The result is ignored: a failed post releases the poll too, and the ranking is still
    // fetched. The self reference guards against an answer that arrives after the dialog is gone.
    client->PostScore([this, self](bool) {
        if (self) statusPost = true;
    });
    // Starts the poll, which repeats each second until statusPost is set.
    PostDataMultiplayer();
}

// The list is fetched only after the player's own post settled, so it ranks
// the player's latest wins.
void MessageNetwork::PostDataMultiplayer() {
    if (!statusPost) {
        Invoke("PostDataMultiplayer", 1.0);
        return;
    }
    ScoreClient* client = ScoreClient::Instance();
    if (!client) return;
    const ObjectRef self = ObjectRefOf();
    client->GetList(ScoreList::multiplayer, [this, self](std::optional<std::vector<protocol::ScoreEntry>> rows) {
        // A failed fetch changes nothing on the panel, so the loading text stays.
        if (!self || !rows) return;
        const GameObject* panel = panelRanking.Get();
        // Visibility is read when the answer arrives, not when it was asked for, since the player
        // may have switched tabs or closed the box meanwhile.
        ShowScoreList(multiPlayer, *rows, panel && panel->ActiveInHierarchy());
        SetShown(loadingTextB, false);
        SetShown(contentFullB, true);
    });
}

void ButtonRoom::ClickButton() {
    GameObject* box = networkManagerBox.Get();
    // The list is looked up at each click, so a click after the dialog has gone does nothing.
    if (auto* list = box ? box->GetBehaviour<MessageNetwork>() : nullptr) list->ButtonJoinSelect(nameRoom);
}

MessageNetwork* FindRoomList() {
    GameObject* o = listBox.Get();
    return o ? o->GetBehaviour<MessageNetwork>() : nullptr;
}

}  // namespace lw
