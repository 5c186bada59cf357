// Assembly of the race's dialogs and panels: layouts, behaviours, scene
// references and the main page's and the scene's hooks.
#include "game/online/room_pages.h"

#include <nlohmann/json.hpp>

#include "engine/rooms/room_client.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/deployment_settings.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/scene_ports.h"
#include "game/core/widget_template.h"
#include "game/online/button_status.h"
#include "game/online/message_find_opponent.h"
#include "game/online/message_network.h"
#include "game/online/message_result_online.h"
#include "game/online/message_room.h"
#include "game/online/network_magnager.h"
#include "game/online/room_pictures.h"
#include "game/online/run_effect_view_enemy.h"
#include "game/online/score_board.h"
#include "game/online/score_client.h"

namespace lw {
namespace {

using M = Modules;

constexpr auto Child = &Modules::GetChildRef;

// The painter sits on the score client's object and is looked up at each use, so callers must
// expect null while there is no client.
AvatarPainter* Painter() {
    ScoreClient* client = ScoreClient::Instance();
    return client ? client->Object().GetBehaviour<AvatarPainter>() : nullptr;
}

NetworkMagnager& EnsureNetworkManager(Runtime& runtime) {
    // An existing manager is returned as it is, so building the pages again keeps its connection
    // and the hooks set below. The page builders then point its box references and failure hooks
    // at the new pages.
    if (NetworkMagnager* network = FindNetworkMagnager()) return *network;
    World& world = runtime.GetWorld();
    GameObject& holder = world.Create("NetworkManager");
    // With networking off the manager still exists but gets a null client, so code that reaches
    // for the client must first check a state that implies one.
    std::unique_ptr<rooms::RoomClient> client;
    if (runtime.Options().network) client = rooms::MakeEnetRoomClient();
    auto& network = holder.AddBehaviour<NetworkMagnager>(std::move(client), CurrentDeployment().rooms);
    // The hooks look up the painter and the pages when called instead of capturing them, because
    // the manager is kept across scene loads.
    network.showLive = [](const ObjectRef& image, const Image& picture) {
        if (AvatarPainter* painter = Painter()) painter->Show("liveEnemy", image, picture);
        if (RunEffectViewEnemy* view = FindRaceView())
            if (GameObject* loading = view->imageLoading.Get()) loading->SetActive(false);
    };
    // Only a window draws, so only a window sends its picture.
    if (runtime.GetRenderer()) {
        // A failed capture gives an empty byte list. The hook captures the runtime by reference,
        // so the runtime must outlive the manager.
        network.capture = [&runtime] {
            const auto view = runtime.CaptureView(kLiveWidth, kLiveHeight);
            return view ? EncodeJpeg(*view, kLiveQuality) : std::vector<std::uint8_t>{};
        };
    }
    if (runtime.GetRenderer()) {
        network.showAvatar = [](const Image& picture) -> PictureHandle {
            AvatarPainter* painter = Painter();
            const NetworkMagnager* manager = FindNetworkMagnager();
            GameObject* box = manager ? manager->messageFindBox.Get() : nullptr;
            auto* find = box ? box->GetBehaviour<MessageFindOpponent>() : nullptr;
            // An empty handle tells the caller that nothing was drawn, because the painter or the
            // dialog is not there.
            if (!painter || !find) return "";
            painter->Show("avatarEnemy", find->enemyAvatar, picture);
            return "avatarEnemy";
        };
    }
    // Keeps the manager, and the client it owns, alive when another scene loads.
    world.KeepOnLoad(&holder);
    return network;
}

GameObject& AddDialog(World& world, ui::Widget& uiRoot, const std::string& file) {
    GameObject& dialog = InstantiateLayout(world, file, uiRoot, nullptr);
    // The animator is tied to the child named "Box", so dialog layouts need one for the opening
    // animation that OpenDialog triggers.
    dialog.AddBehaviour<UiAnimator>("dialog", WidgetOf<ui::Widget>(&dialog), "Box");
    return dialog;
}

void OpenDialog(GameObject& dialog) {
    // Activation comes before the trigger, so the opening animation starts on an active dialog.
    dialog.SetActive(true);
    FireUiTrigger(&dialog, "TriOpen");
}

// The layout must contain the named button, because the status behaviour is attached to that
// button's own object.
ButtonStatus& AddStatus(GameObject& root, std::string_view button, std::string_view text) {
    GameObject* o = M::GetChildObject(&root, button);
    auto& status = o->AddBehaviour<ButtonStatus>();
    status.myBackground = o->Ref();
    status.myText = Child(*o, text);
    // Enabled, a button keeps the colour its layout gives it.
    if (auto* image = WidgetOf<ui::Image>(o)) status.enableColorBackground = image->color;
    return status;
}

MessageFindOpponent& BuildFindOpponent(GameContext& game, const std::string& ui, NetworkMagnager& network) {
    GameObject& box = AddDialog(game.world, game.ui.Root(), ui + "/message_find_opponent.json");
    auto& find = box.AddBehaviour<MessageFindOpponent>();
    find.myAvatar = Child(box, "MyAvatar");
    find.enemyAvatar = Child(box, "EnemyAvatar");
    find.iconLoading = Child(box, "IconLoading");
    find.numLoading = Child(box, "NumLoading");
    find.input = &game.input;
    // The manager finds the dialog through this reference; its showAvatar hook draws the
    // opponent's picture there.
    network.messageFindBox = box.Ref();
    return find;
}

MessageRoom& BuildRoom(GameContext& game, const std::string& ui, NetworkMagnager& network) {
    GameObject& box = AddDialog(game.world, game.ui.Root(), ui + "/message_room.json");
    auto& room = box.AddBehaviour<MessageRoom>();
    room.textTitleMessage = Child(box, "TextTitleMessage");
    room.nameCompetitor = Child(box, "NameCompetitor");
    // The room keeps the object that carries the ButtonStatus, which is the button itself, so both
    // the button and its status can be reached from one reference.
    room.butKick = AddStatus(box, "ButtonKick", "TextButKick").ObjectRefOf();
    room.butStart = AddStatus(box, "ButtonStartRace", "TextButStart").ObjectRefOf();
    room.input = &game.input;
    network.roomBox = box.Ref();
    return room;
}

MessageNetwork& BuildNetwork(GameContext& game, const std::string& ui, NetworkMagnager& network) {
    GameObject& box = AddDialog(game.world, game.ui.Root(), ui + "/message_network.json");
    auto& list = box.AddBehaviour<MessageNetwork>();
    list.contentFullA = Child(box, "ContentFullA");
    list.loadingTextA = Child(box, "LoadingTextA");
    list.inputNamePlay = Child(box, "InputNamePlay");
    list.inputNameRoom = Child(box, "InputNameRoom");
    list.contentListRoom = Child(box, "ContentListRoom");
    list.quickMessageBox = Child(box, "QuickMessageBox");
    list.textContentMessage = Child(box, "TextContentMessage");
    list.panelNetwork = Child(box, "PanelNetwork");
    list.panelRanking = Child(box, "PanelRanking");
    list.contentFullB = Child(box, "ContentFullB");
    list.loadingTextB = Child(box, "LoadingTextB");
    list.multiPlayer.name = "roomMultiplayer";
    list.multiPlayer.listTemplate = ui + "/score_list.json";
    list.multiPlayer.rowTemplate = ui + "/score_row.json";
    // The check follows the two template paths, which it needs to have been set.
    CheckLeaderboardTemplates(list.multiPlayer);
    // The ranking reuses the leaderboard code, with its rows going into the second tab's content.
    list.multiPlayer.parent = list.contentFullB;
    list.itemTemplate = MakeWidgetTemplate(game.world, &box, "Item", ui + "/room_row.json");
    list.input = &game.input;
    network.networkBox = box.Ref();
    // Both hooks capture the list by reference and are replaced on each build, so a manager kept
    // from an earlier scene reports refusals to the current list.
    network.onJoinFailed = [&list] { list.OnJoinRefused(); };
    network.onCreateFailed = [&list] { list.OnCreateRefused(); };
    return list;
}

RunEffectViewEnemy& BuildRaceView(GameContext& game, const std::string& ui, NetworkMagnager& network) {
    // A panel the scene already has is filled in place; otherwise a bare object is created so that
    // the view behaviour still has an owner.
    GameObject* panel = M::panelViewEnemy.Get();
    if (!panel) panel = &game.world.Create("PanelViewEnemy");
    if (auto* widget = WidgetOf<ui::Widget>(panel)) InstantiateLayout(game.world, ui + "/panel_view_enemy.json", *widget, panel);
    auto& view = panel->AddBehaviour<RunEffectViewEnemy>();
    view.textMessage = Child(*panel, "TextMessage");
    view.avatarEnemy = Child(*panel, "AvatarEnemy");
    view.imageCheck = Child(*panel, "ImageShowLive");
    view.imageLoading = Child(*panel, "ImageLoading");
    // The ports are read at the moment of the stop, so the hook follows whichever ports are
    // current then and does nothing when there are none.
    view.stopHero = [] {
        if (const ScenePorts* ports = CurrentPorts(); ports && ports->heroStopGame) ports->heroStopGame();
    };
    // The manager shares the view's live-picture image, so both refer to the same widget.
    network.imageShowLive = view.imageCheck;
    return view;
}

void BuildResult(GameContext& game, const std::string& ui, PageMainGame& page) {
    if (GameObject* backdrop = M::parentResultOnline.Get()) {
        if (auto* widget = WidgetOf<ui::Widget>(backdrop))
            InstantiateLayout(game.world, ui + "/result_online_backdrop.json", *widget, backdrop);
        auto& colours = backdrop->AddBehaviour<ColorBGWinLose>();
        colours.background = Child(*backdrop, "Background");
        colours.glow = Child(*backdrop, "Glow");
    }
    // The win or lose banner draws over the backdrop.
    if (auto* banner = WidgetOf<ui::Widget>(M::panelTextEffectWinLose); banner && banner->Parent()) {
        // The parent is taken before the banner is detached. Removing and adding the banner again
        // makes it the last child, and later children draw on top.
        ui::Widget& parent = *banner->Parent();
        parent.AddChild(parent.RemoveChild(*banner));
    }
    GameObject& box = InstantiateLayout(game.world, ui + "/message_result_online.json", game.ui.Root(), nullptr);
    auto& result = box.AddBehaviour<MessageResultOnline>();
    result.textButOkay = Child(box, "TextButOkay");
    result.input = &game.input;
    // The reset goes through the main page by reference, so that page must live as long as this
    // box.
    result.resetGame = [&page] { page.ResetGame(); };
    M::resultOnlineBox = box.Ref();
}

}  // namespace

void BuildRoomPages(GameContext& game, Runtime& runtime, PageMainGame& page, ScenePorts& ports) {
    const std::string ui = (game.content / "ui").string();
    // The manager comes first because the builders store their boxes and hooks in it. The page's
    // three box references are copied only after those builders have filled them.
    NetworkMagnager& network = EnsureNetworkManager(runtime);
    MessageFindOpponent& find = BuildFindOpponent(game, ui, network);
    MessageNetwork& list = BuildNetwork(game, ui, network);
    BuildRoom(game, ui, network);
    RunEffectViewEnemy& view = BuildRaceView(game, ui, network);
    BuildResult(game, ui, page);
    page.findOpponentsBox = network.messageFindBox;
    page.networkBox = network.networkBox;
    page.roomBox = network.roomBox;

    GameObject& findBox = find.Object();
    // The captured references name the scene's objects, not this function's locals, so they stay
    // valid after it returns, for as long as the dialog and its behaviour exist.
    page.BindButtonAction("ButtonOnlineClick", [&findBox, &find] {
        OpenDialog(findBox);
        find.CallStart();
    });
    GameObject& listBox = list.Object();
    // A layout without the room list button simply offers no way from the search to the list.
    if (auto* rooms = ChildWidget<ui::Button>(&findBox, "ButtonRoomList"))
        rooms->onClick = [&find, &listBox, &list] {
            // The search is closed before the list opens, so the two dialogs are not open
            // together.
            find.ButtonCloseBox();
            OpenDialog(listBox);
            list.CallStart();
        };
    ports.resetRaceView = [&view] { view.ResetView(); };
    // Leaving a room looks the manager up at each call and does nothing when there is none.
    ports.cancelRoom = [] {
        if (NetworkMagnager* manager = FindNetworkMagnager()) manager->CancelRoom();
    };
}

void RegisterRoomFields(FieldRegistry& fields) {
    using nlohmann::json;
    // Each field looks its source up again at every read, so registration may come before the
    // pages are built. A field whose source is absent reports a plain default such as false, 0,
    // "none" or an empty array.
    fields.Add("online.connected", [] {
        const NetworkMagnager* n = FindNetworkMagnager();
        return json(n && n->Connected());
    });
    fields.Add("online.inRoom", [] {
        const NetworkMagnager* n = FindNetworkMagnager();
        return json(n && n->InRoom());
    });
    fields.Add("online.players", [] {
        const NetworkMagnager* n = FindNetworkMagnager();
        return json(n ? n->PlayerCount() : 0);
    });
    fields.Add("online.roomName", [] {
        const NetworkMagnager* n = FindNetworkMagnager();
        // The room check comes before the client is touched, since the manager may have been built
        // without one. Outside a room the name is empty.
        return json(n && n->InRoom() ? n->Client()->RoomName() : std::string());
    });
    fields.Add("online.master", [] {
        const NetworkMagnager* n = FindNetworkMagnager();
        return json(n && n->IsMaster());
    });
    fields.Add("online.raceResult", [] {
        const RunEffectViewEnemy* view = FindRaceView();
        return json(view ? view->RaceResult() : "none");
    });
    fields.Add("online.refusedProcedures", [] {
        const NetworkMagnager* n = FindNetworkMagnager();
        return json(n ? n->refusedProcedures : 0);
    });
    fields.Add("online.rooms", [] {
        const MessageNetwork* list = FindRoomList();
        // Both branches yield a json value, so readers get an array whether or not the list
        // exists.
        return list ? json(list->shownRooms) : json::array();
    });
    // The names on the room list's ranking tab, best first.
    fields.Add("online.roomRankingNames", [] {
        const MessageNetwork* list = FindRoomList();
        return list ? json(list->multiPlayer.shownNames) : json::array();
    });
}

}  // namespace lw
