// The progression pages as scene objects, handed to Modules and the ports.
#include "game/progression/missions_pages.h"

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/game_context.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/scene_ports.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/progression/cooldown_reward.h"
#include "game/progression/goal_dialog.h"
#include "game/progression/page_open_mystery_box.h"

namespace lw {
namespace {

using M = Modules;

// Builds the box page, the two goal dialogs and the two cool-down dialogs from their layouts and
// connects them to the game. The layouts hold the widgets, while the goal and cool-down behaviours
// are added to the main page's own object, and the buttons call them through captured references.
// The ports and the page's button actions are the ways in from outside, and the field registry
// reads out what the pages show.
constexpr auto Child = &Modules::GetChildRef;

// The five prizes in kind order, with the ranges of their amounts.
std::vector<ItemBonusInformation> PrizeTemplates() {
    return {
        {0, 0, Vec2(100.0f, 1000.0f), "iconCoin"},
        {1, 1, Vec2(1.0f, 3.0f), "iconKey"},
        {2, 2, Vec2(1.0f, 3.0f), "iconHoverboard"},
        {3, 3, Vec2(1.0f, 2.0f), "iconHeadStart"},
        {4, 4, Vec2(1.0f, 2.0f), "iconScoreBooster"},
    };
}

PageOpenMysteryBox* BoxPage() {
    // The behaviour sits on this child, not on the page's root. Callers must expect null.
    GameObject* camera = M::GetChildObject(M::containOpenBox.Get(), "MainCamera");
    return camera ? camera->GetBehaviour<PageOpenMysteryBox>() : nullptr;
}

PageOpenMysteryBox& BuildBoxPage(GameContext& game) {
    const std::string file = (game.content / "ui" / "page_open_box.json").string();
    GameObject& page = InstantiateLayout(game.world, file, game.ui.Root(), nullptr);
    // BoxPage finds the page through this ref, so the port and the fields work only once it is
    // set.
    M::containOpenBox = page.Ref();
    auto& p = game.world.Create("MainCamera", &page).AddBehaviour<PageOpenMysteryBox>();
    p.listItemBonus = PrizeTemplates();
    p.input = &game.input;
    p.containItemBonus = Child(page, "ContainItemBonus");
    p.itemBonus = Child(page, "ItemBonus");
    p.mysteryBox = Child(page, "MysteryBox");
    p.effectExplosion = Child(page, "EffectExplosion");
    p.effectAura = Child(page, "EffectAura");
    p.textKey = Child(page, "TextKey");
    p.textCoin = Child(page, "TextCoin");
    p.textBox = Child(page, "TextBox");
    p.textStatus = Child(page, "TextStatus");
    p.textTitleItem = Child(page, "TextTitleItem");
    p.textNoteItem = Child(page, "TextNoteItem");
    if (auto* tap = ChildWidget<ui::Button>(&page, "ButtonTapScene")) tap->onClick = [&p] { p.TapScene(); };
    // Built hidden; whoever opens the page has to activate it.
    page.SetActive(false);
    return p;
}

void ConnectBoxPorts(ScenePorts& ports) {
    // The box page is one more page the run's end and the high-score page open.
    ports.callStartPage = [others = std::move(ports.callStartPage)](GameObject& camera) {
        // The earlier handler was moved into this one and still gets every camera without a box
        // page. It must therefore be set before this function runs, since a later assignment would
        // replace both.
        if (auto* box = camera.GetBehaviour<PageOpenMysteryBox>()) {
            box->CallStart();
            return;
        }
        if (others) others(camera);
    };
    ports.openBoughtBox = [] {
        PageOpenMysteryBox* page = BoxPage();
        if (!page) return;
        M::nextPageOpenBox = "ShopItems";
        if (GameObject* shop = M::containShopItem.Get()) shop->SetActive(false);
        // The page was built hidden, so it has to be active before its start call below.
        M::containOpenBox->SetActive(true);
        page->CallStartBought();
    };
}

void RegisterBoxFields(FieldRegistry& fields) {
    fields.Add("box.kind", [] {
        const PageOpenMysteryBox* page = BoxPage();
        // -1 stands for no page, because 0 is already the kind of the first prize.
        return nlohmann::json(page ? page->ShownKind() : -1);
    });
    fields.Add("box.amount", [] {
        const PageOpenMysteryBox* page = BoxPage();
        return nlohmann::json(page ? page->ShownAmount() : 0);
    });
}

// What the dialog's animation calls back on its own object.
class DialogBox : public Behaviour {
public:
    void Awake() override {
        BindMethod("PlayAudioShow", [] { M::PlayAudioClipFree(M::audioShowMessage, false); });
        // "TriClose" only starts an animation. The box stays active, and so counts as shown, until
        // this call hides it.
        BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    }
};

GameObject& BuildDialog(GameContext& game, const char* file) {
    GameObject& dialog = InstantiateLayout(game.world, (game.content / "ui" / file).string(), game.ui.Root(), nullptr);
    // The animator belongs on the dialog's root, because the code that fires "TriOpen" and
    // "TriClose" looks for it on that object.
    dialog.AddBehaviour<UiAnimator>("dialog", WidgetOf<ui::Widget>(&dialog), "Box");
    dialog.AddBehaviour<DialogBox>();
    return dialog;
}

void OnClick(GameObject& root, std::string_view button, std::function<void()> action) {
    // If the layout has no such button, the action is dropped without a word.
    if (auto* widget = ChildWidget<ui::Button>(&root, button)) widget->onClick = std::move(action);
}

// The suffix goes only into the two button names, such as "ButtonCloseMissions"; the other parts
// have the same names in both layouts. The clicks hold d by reference, so it must live as long as
// the buttons can be pressed.
void SetDialogParts(GoalDialog& d, GameObject& dialog, const GameContext& game, const char* suffix) {
    d.messageBox = dialog.Ref();
    d.input = &game.input;
    d.parentContent = Child(dialog, "ParentContent");
    d.imageButApplyCancel = Child(dialog, std::string("ButtonApplyCancel") + suffix);
    d.textApplyCancel = Child(dialog, "TextApplyCancel");
    d.textTitle = Child(dialog, "TextTitle");
    d.textInfo = Child(dialog, "TextInfo");
    d.textNote = Child(dialog, "TextNote");
    d.textNoContent = Child(dialog, "TextNoContent");
    OnClick(dialog, std::string("ButtonApplyCancel") + suffix, [&d] { d.ButtonApplyCancelClick(); });
    OnClick(dialog, std::string("ButtonClose") + suffix, [&d] { d.ButtonCloseClick(); });
}

// Looked up at each read instead of kept as a reference, so a field can fall back to an empty or
// zero value when the page has no such dialog.
MissionsController* Missions(PageMainGame& page) { return page.Object().GetBehaviour<MissionsController>(); }
ChallengeController* Challenge(PageMainGame& page) { return page.Object().GetBehaviour<ChallengeController>(); }

void BuildGoalDialogs(GameContext& game, PageMainGame& page, HttpClient& http, ScenePorts& ports) {
    GameObject& missionsBox = BuildDialog(game, "message_missions.json");
    // Added to the page, not to the box, so hiding the box does not deactivate the object that
    // waits for the fetch.
    auto& missions = page.Object().AddBehaviour<MissionsController>(http);
    SetDialogParts(missions, missionsBox, game, "Missions");
    missions.iconRequire = Child(missionsBox, "IconRequire");
    missions.numRequire = Child(missionsBox, "NumRequire");
    missions.iconResult = Child(missionsBox, "IconResult");
    missions.numResult = Child(missionsBox, "NumResult");
    page.missionsBox = missionsBox.Ref();

    GameObject& challengeBox = BuildDialog(game, "message_challenge.json");
    auto& challenge = page.Object().AddBehaviour<ChallengeController>(http);
    SetDialogParts(challenge, challengeBox, game, "Challenge");
    challenge.textValueText = Child(challengeBox, "TextValueText");
    challenge.iconResult = Child(challengeBox, "IconResult");
    page.challengeBox = challengeBox.Ref();

    // The button only opens the box. The fetch that fills it is started by refreshGoalDialogs
    // below.
    page.BindButtonAction("ButtonMissionsClick", [&missions] { missions.Open(); });
    page.BindButtonAction("ButtonChallengeClick", [&challenge] { challenge.Open(); });
    ports.refreshGoalDialogs = [&missions, &challenge] {
        // False skips the texts, because Open sets them each time anyway.
        missions.StartShowMessage(false);
        challenge.StartShowMessage(false);
    };
}

void RegisterGoalFields(FieldRegistry& fields, PageMainGame& page) {
    fields.Add("missions.state", [&page] {
        const MissionsController* d = Missions(page);
        return nlohmann::json(d ? GoalDialogStateName(d->State()) : "");
    });
    fields.Add("challenge.state", [&page] {
        const ChallengeController* d = Challenge(page);
        return nlohmann::json(d ? GoalDialogStateName(d->State()) : "");
    });
    // The state reads "fetching" both before and after a second fetch overtakes the first; the
    // count tells them apart.
    fields.Add("missions.fetches", [&page] {
        const MissionsController* d = Missions(page);
        return nlohmann::json(d ? d->FetchNumber() : 0);
    });
    fields.Add("challenge.fetches", [&page] {
        const ChallengeController* d = Challenge(page);
        return nlohmann::json(d ? d->FetchNumber() : 0);
    });
    // The action button's label as the player reads it.
    fields.Add("missions.button", [&page] {
        const MissionsController* d = Missions(page);
        const auto* label = d ? WidgetOf<ui::Text>(d->textApplyCancel) : nullptr;
        return nlohmann::json(label ? label->content : "");
    });
    fields.Add("challenge.button", [&page] {
        const ChallengeController* d = Challenge(page);
        const auto* label = d ? WidgetOf<ui::Text>(d->textApplyCancel) : nullptr;
        return nlohmann::json(label ? label->content : "");
    });
    // What the HUD panels show: "3/10", and the word's letters with the
    // collected ones in brackets.
    fields.Add("hud.missions", [] {
        GameObject* panel = M::panelMissions.Get();
        const auto* text = ChildWidget<ui::Text>(M::GetChildObject(panel, "TextMissions"), "TextMissions");
        // A hidden panel reads as empty, even if its text still holds an old count.
        return nlohmann::json(panel && panel->ActiveInHierarchy() && text ? text->content : "");
    });
    fields.Add("hud.challenge", [] {
        std::string shown;
        GameObject* content = M::GetChildObject(M::panelChallenge.Get(), "Content");
        // A missing panel gives an empty list and so an empty string. A letter counts as collected
        // when the red part of its colour is above 0.5: a lit S beside an unlit K reads "[S]K".
        for (const ObjectRef& child : content ? content->Children() : std::vector<ObjectRef>{})
            if (const auto* letter = WidgetOf<ui::Text>(child); letter && child->ActiveSelf() && !child->IsDestroyed())
                shown += letter->style.color.r > 0.5f ? "[" + letter->content + "]" : letter->content;
        return nlohmann::json(shown);
    });
}

// The type decides which reward is set up, and the suffix picks the buttons, such as
// "ButtonViewAdsKey". menuCounter lies outside the dialog: it is the main page's own number, which
// is set to "0" when the stock is forfeited.
template <class Cooldown>
Cooldown& BuildCooldown(GameContext& game, PageMainGame& page, const char* file, const char* suffix,
                        const ObjectRef& menuCounter) {
    GameObject& box = BuildDialog(game, file);
    auto& c = page.Object().AddBehaviour<Cooldown>(game.platform);
    c.messageBox = box.Ref();
    c.input = &game.input;
    c.runProgress = Child(box, "RunProgress");
    c.textTitle = Child(box, "TextTitle");
    c.textInfo = Child(box, "TextInfo");
    c.textStatus = Child(box, "TextStatus");
    c.textNumMenu = menuCounter;
    OnClick(box, std::string("ButtonViewAds") + suffix, [&c] { c.ButtonViewAdsClick(); });
    OnClick(box, std::string("ButtonClose") + suffix, [&c] { c.ButtonCloseClick(); });
    return c;
}

void OpenCooldown(CooldownReward& c) {
    GameObject* box = c.messageBox.Get();
    if (!box) return;
    // The closing animation left the box inactive, so it is activated before its animator gets the
    // trigger.
    box->SetActive(true);
    if (auto* animator = box->GetBehaviour<UiAnimator>()) animator->SetTrigger("TriOpen");
    // Comes last because it may find the clock set back and close the box at once; "TriClose" then
    // follows "TriOpen" and not the other way round.
    c.ShowMessageBox();
}

void BuildCooldowns(GameContext& game, PageMainGame& page) {
    auto& keys = BuildCooldown<CooldownKey>(game, page, "message_get_keys.json", "Key", page.textKey);
    auto& skis = BuildCooldown<CooldownSkis>(game, page, "message_get_skis.json", "Skis", page.textSkis);
    // The page gets refs to the boxes, while the behaviours stay the ones that fill them.
    page.getKeysBox = keys.messageBox;
    page.getSkisBox = skis.messageBox;
    page.BindButtonAction("ButtonKeyMenuClick", [&keys] { OpenCooldown(keys); });
    page.BindButtonAction("ButtonSkisMenuClick", [&skis] { OpenCooldown(skis); });
    // Reads the ring, not the clock, so the value is as old as the last UpdateTime.
    game.fields.Add("cooldown.key", [&keys] { return nlohmann::json(keys.Fill()); });
    game.fields.Add("cooldown.skis", [&skis] { return nlohmann::json(skis.Fill()); });
}

}  // namespace

// The behaviours and fields built here keep references or pointers to game, http and page, so
// those must live at least as long. The ports are only filled in and are not kept.
void BuildMissionsPages(GameContext& game, HttpClient& http, PageMainGame& page, ScenePorts& ports) {
    BuildBoxPage(game);
    ConnectBoxPorts(ports);
    RegisterBoxFields(game.fields);
    BuildGoalDialogs(game, page, http, ports);
    RegisterGoalFields(game.fields, page);
    BuildCooldowns(game, page);
}

}  // namespace lw
