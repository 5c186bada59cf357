// Assembly of the feedback parts from the layouts under content/ui.
#include "game/core/feedback_builder.h"

#include "engine/driver/field_registry.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/boot.h"
#include "game/core/feedback_behaviours.h"
#include "game/core/message_pause_game.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/sound_library.h"
#include "game/core/widget_template.h"
#include "game/platform/platform_services.h"

namespace lw {
namespace {

namespace fs = std::filesystem;
using M = Modules;

// Puts the feedback parts together in stages. PrepareFeedback loads the sounds, BuildBootObjects
// creates the resource list and the data loader, and BuildFeedback does the rest once the main
// page exists. It fills the HUD containers held in Modules, builds the pause and countdown boxes,
// links them to the page and the pause button, registers the driver fields and creates the sound
// pool. The parts find each other through ObjectRefs, Modules and the PauseDialogs pointers.
constexpr int kEffectPlayers = 8;

// A name the layout does not have gives an empty reference, not an error, so users of the result
// must test it.
ObjectRef Part(GameObject& root, const char* name) {
    GameObject* part = root.FindDescendant(name);
    return part ? part->Ref() : ObjectRef{};
}

// The layout's top-level children become the container's own, so the
// container's child order is the layout's.
void FillContainer(World& world, const ObjectRef& containerRef, const fs::path& file, const char* controller,
                   bool soundOnShow) {
    GameObject* container = containerRef.Get();
    auto* widget = WidgetOf<ui::Widget>(container);
    // A container without a widget is left as it is, and its layout file is not even read.
    if (!widget) return;
    auto parts = ui::LoadLayoutFile(file.string());
    // RemoveChild shortens the list being read, so the loop takes the front child until none is
    // left. Children A, B and C are appended in that order.
    while (!parts->Children().empty()) {
        ui::Widget& child = widget->AddChild(parts->RemoveChild(*parts->Children().front()));
        MirrorWidgets(world, child, container);
    }
    container->AddBehaviour<DeactiveMessageBox>();
    if (soundOnShow) container->AddBehaviour<PlayAudioOnEnable>();
    container->AddBehaviour<UiAnimator>(controller);
}

// "timeScale", "pauseOpen", "countdown" (the number shown, 0 when none) and
// "changeLanguage" (set N: indexLanguage = N and the open texts follow, as
// the language list does).
void RegisterFeedbackFields(FieldRegistry& fields, const PauseDialogs& dialogs, ObjectRef pageObject) {
    // The fields keep references, not the raw pointers of `dialogs`, and test them at each call.
    const ObjectRef pause = dialogs.pauseBox->Ref(), count = dialogs.countBox->Ref();
    fields.Add("timeScale", [] { return nlohmann::json(World::Current().GetClock().TimeScale()); });
    fields.Add("pauseOpen", [pause] { return nlohmann::json(pause && pause->ActiveSelf()); });
    fields.Add("countdown", [count] {
        // Looked up at each read, so the field follows whichever number is there at that moment. A
        // missing or destroyed number, or a hidden box, reads as 0.
        GameObject* number = count ? count->FindChild("EffectCount") : nullptr;
        auto* counter = number && !number->IsDestroyed() ? number->GetBehaviour<UpdateCountTime>() : nullptr;
        return nlohmann::json(counter && count->ActiveSelf() ? counter->timeBegin : 0);
    });
    fields.Add(
        "changeLanguage", [] { return nlohmann::json(M::indexLanguage); },
        [pause = dialogs.pause->ObjectRefOf(), pageObject](const std::string& text) -> std::string {
            // With three short codes, 0 to 2 are accepted. Anything else returns an error text
            // before the language is touched; an empty return means success.
            const auto index = DecodeInt(text);
            if (!index || *index < 0 || *index >= int(M::languages.shortCodes.size())) return "not a language index";
            // Set before the two refreshes below, which bring the page's and the dialog's texts to
            // the new language.
            M::indexLanguage = *index;
            if (auto* p = pageObject ? pageObject->GetBehaviour<PageMainGame>() : nullptr) p->ChangeAllLanguage();
            if (auto* dialog = pause ? pause->GetBehaviour<MessagePauseGame>() : nullptr) dialog->UpdateLanguages();
            return "";
        });
}

}  // namespace

void PrepareFeedback(GameContext& game) {
    GameSounds().Load(game.audio, game.content / "sounds" / "sounds.json");
}

void BuildBootObjects(GameContext& game) {
    World& world = game.world;
    GameObject& resources = world.Create("ListResources");
    auto& list = resources.AddBehaviour<ListResourcesGame>();
    list.listIconBonus = {"iconCoin", "iconKey", "iconHoverboard", "iconHeadStart", "iconScoreBooster"};
    // Power-up icons by the runner's index: hoverboard, sneakers, magnet,
    // jetpack, multiplier, cable ride (the head start's ride).
    list.listIconItem = {"iconHoverboard", "iconSneaker", "iconMagnet", "iconJetpack", "iconXPoint", "iconHeadStart"};
    list.iconHeadStart = "iconHeadStart";
    list.iconScoreBooster = "iconScoreBooster";
    list.iconAvatarNull = "iconAvatarNull";
    // The resource list has to exist by now, because the loader takes its reference at
    // construction and does its work as soon as it is created. The launch time is read here too.
    world.Create("LoadDataGame")
        .AddBehaviour<LoadDataGame>(game.deviceId, game.platform.LocalTime(), resources.Ref());
}

PauseDialogs BuildPauseDialogs(World& world, ui::Widget& uiRoot, const fs::path& uiFolder) {
    PauseDialogs out;
    // The countdown comes first: the pause dialog stores a reference to it, and the number
    // template is made under it.
    GameObject& count = InstantiateLayout(world, (uiFolder / "message_time_count.json").string(), uiRoot, nullptr);
    auto& counter = count.AddBehaviour<MessageTimeCount>();
    counter.textStartIn = Part(count, "TextStartIn");

    GameObject& box = InstantiateLayout(world, (uiFolder / "message_pause_game.json").string(), uiRoot, nullptr);
    auto& pause = box.AddBehaviour<MessagePauseGame>();
    box.AddBehaviour<UiAnimator>("dialogBox");
    pause.countTimeResume = count.Ref();
    pause.effectCount = MakeWidgetTemplate(world, &count, "EffectCountTemplate",
                                           (uiFolder / "effect_count.json").string());
    pause.butShareVideo = Part(box, "ButtonShareVideo");
    pause.textSetting = Part(box, "TextSetting");
    pause.textGoHome = Part(box, "TextGoHome");
    pause.textButUpVideo = Part(box, "TextButUpVideo");
    // These are plain pointers to objects created in the world; PauseDialogs does not own them.
    out.pauseBox = &box;
    out.pause = &pause;
    out.countBox = &count;
    return out;
}

// The two banners sound each time they are shown; the reward panel gets no such behaviour. The
// three containers must already be set in Modules to be filled.
void BuildHudFeedback(World& world, const fs::path& uiFolder) {
    FillContainer(world, M::panelBonus, uiFolder / "panel_bonus.json", "rewardPanel", false);
    FillContainer(world, M::panelTextEffectBonus, uiFolder / "banner_bonus_road.json", "bannerBonusRoad", true);
    FillContainer(world, M::panelTextEffectWinLose, uiFolder / "banner_win_lose.json", "bannerWinLose", true);
    GameObject& holder = world.Create("FeedbackTemplates");
    // Inactive, so the templates under it are not shown themselves.
    holder.SetActive(false);
    M::panelShowEatItemsLeft =
        MakeWidgetTemplate(world, &holder, "PanelShowEatItemsLeft", (uiFolder / "panel_item_left.json").string());
    M::panelShowEatItemsRight =
        MakeWidgetTemplate(world, &holder, "PanelShowEatItemsRight", (uiFolder / "panel_item_right.json").string());
    M::panelEffectAddPoint = MakeWidgetTemplate(world, &holder, "PanelEffectAddPoint",
                                                (uiFolder / "panel_effect_add_point.json").string());
}

void BuildFeedback(GameContext& game, PageMainGame& page) {
    World& world = game.world;
    const fs::path ui = game.content / "ui";
    BuildHudFeedback(world, ui);
    if (GameObject* main = M::containMainGame.Get()) main->AddBehaviour<CheckActiveMain>();

    const PauseDialogs dialogs = BuildPauseDialogs(world, game.ui.Root(), ui);
    dialogs.pause->input = &game.input;
    page.mesPauseGame = dialogs.pauseBox->Ref();
    page.mesCountTime = dialogs.countBox->Ref();
    // Captures the page by reference, so the page must live as long as this callback can be
    // called. The run is quit before the game is reset.
    dialogs.pause->quitRun = [&page] {
        page.Lifecycle().QuitRunFromPause();
        page.ResetGame();
    };
    // `dialogs` is captured by value because the local ends with this function, while the objects
    // its pointers name live on in the world.
    page.BindButtonAction("ButtonPauseGameClick", [dialogs, &platform = game.platform] {
        platform.OnPanelCha();  // every press; the game does not wait for it
        dialogs.pauseBox->SetActive(true);
        FireUiTrigger(dialogs.pauseBox, "TriOpen");
        dialogs.pause->ShowMessageBox();
    });
    RegisterFeedbackFields(game.fields, dialogs, page.ObjectRefOf());

    M::audioDevice = &game.audio;
    CreateAudioPool(page.Object(), game.audio, kEffectPlayers);
}

void PauseOnFocusLoss(const ObjectRef& pageObject) {
    // `button` can be set only when `p` is, so the test below also covers `p` before the call. The
    // pause then goes through the page's own click method, like a press.
    auto* p = pageObject ? pageObject->GetBehaviour<PageMainGame>() : nullptr;
    auto* button = p ? WidgetOf<ui::Button>(p->buttonPause) : nullptr;
    // Only where a finger could press pause: the HUD shows it and it is enabled.
    if (button && button->ActiveInHierarchy() && button->InteractableInHierarchy()) p->ButtonPauseGameClick();
}

}  // namespace lw
