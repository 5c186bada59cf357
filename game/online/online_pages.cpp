// Assembly of the online pages: layouts, behaviours, scene references and
// button wiring, plus the driver's view of them.
#include "game/online/online_pages.h"

#include <nlohmann/json.hpp>

#include "engine/scene_ui/scene_ui.h"
#include "game/core/effect_up_score.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/online/get_country_player.h"
#include "game/online/load_list_enemy.h"
#include "game/online/page_achievement.h"
#include "game/online/page_high_score.h"
#include "game/online/page_texts.h"
#include "game/online/run_effect_view_enemy.h"
#include "game/online/score_client.h"

namespace lw {

using namespace online;
namespace {

// Handle to the current scene's OnlineServices object, replaced on each build. It sits at file
// level because LoadRivalList is handed to a port as a plain function and has no other way to
// reach the loader.
ObjectRef rivalLoader;

// A name the layout lacks gives an empty reference instead of an error, so code that uses a page's
// references has to allow for an absent element.
ObjectRef Child(GameObject& root, std::string_view name) {
    GameObject* child = Modules::GetChildObject(&root, name);
    return child ? child->Ref() : ObjectRef{};
}

// Assigns the handler rather than adding to it, so wiring the same button twice keeps the later
// action. A missing button is skipped.
void OnClick(GameObject& root, std::string_view button, std::function<void()> action) {
    if (auto* widget = ChildWidget<ui::Button>(&root, button)) widget->onClick = std::move(action);
}

// Later scenes leave at the first line, because KeepOnLoad carries the holder and its client
// across scene loads. AvatarPainter shares that holder, and so its lifetime.
void EnsureScoreClient(Runtime& runtime) {
    if (ScoreClient::Instance()) return;
    World& world = runtime.GetWorld();
    GameObject& holder = world.Create("ScoreClient");
    holder.AddBehaviour<ScoreClient>(runtime.Http(), runtime.Device());
    holder.AddBehaviour<AvatarPainter>(runtime.GetRenderer(), runtime.UiDraw());
    world.KeepOnLoad(&holder);
}

// A number text that counts up over `steps` physics steps when its page opens.
void CountsUp(const ObjectRef& text, int steps) {
    if (GameObject* object = text.Get()) object->AddBehaviour<EffectUpScore>().timeEffect = steps;
}

// Both templates are checked here, while the scene is being built, so a bad one shows up before a
// reply needs its rows. The board's keeper is not set here; PageAchievement::Awake fills it in.
Leaderboard Board(GameObject& page, const std::string& ui, std::string name, std::string_view parent,
                  std::string_view loading) {
    Leaderboard board;
    board.name = std::move(name);
    board.listTemplate = ui + "/score_list.json";
    board.rowTemplate = ui + "/score_row.json";
    CheckLeaderboardTemplates(board);
    board.parent = Child(page, parent);
    board.loading = Child(page, loading);
    return board;
}

// The behaviour goes on a child named "MainCamera", not on the page itself. Achievement() and
// online.open find it by that name, so renaming the child would cut them off without an error.
PageAchievement& BuildAchievement(World& world, ui::Widget& uiRoot, const std::string& ui, PlatformServices& platform) {
    GameObject& page = InstantiateLayout(world, ui + "/page_achievement.json", uiRoot, nullptr);
    // PageAchievement holds no reference to its own page: Shown, ShowCharacter and SelectTab all
    // go through this Modules entry. It must therefore be set before the page is opened.
    Modules::containAchievement = page.Ref();
    auto& p = world.Create("MainCamera", &page).AddBehaviour<PageAchievement>(platform);
    p.textKey = Child(page, "TextKey");
    p.textCoin = Child(page, "TextCoin");
    p.textHighScore = Child(page, "TextHighScore");
    p.textHighCoin = Child(page, "TextHighCoin");
    // Just these two numbers are animated, over 50 physics steps. The key and coin totals at the
    // top of the page are written at once by CallStart.
    for (const ObjectRef& number : {p.textHighScore, p.textHighCoin}) CountsUp(number, 50);
    p.fbScore = Child(page, "FbScore");
    p.doubleCoin = Child(page, "ButtonDoubleCoin");
    p.parentListFriend = Child(page, "ParentListFriend");
    p.panelLoadingA = Child(page, "PanelLoadingA");
    p.panelFBLogin = Child(page, "PanelFBLogin");
    // The panel letters don't follow the order of the boards: country uses C, world B and
    // multiplayer D, while A belongs to the friends' list.
    p.country = Board(page, ui, "country", "ParentListCountry", "PanelLoadingC");
    p.world = Board(page, ui, "world", "ParentListWorld", "PanelLoadingB");
    p.multiplayer = Board(page, ui, "multiplayer", "ParentListMultiplayer", "PanelLoadingD");
    p.textPlay = Child(page, "TextPlay");
    p.textScore = Child(page, "TextScore");
    p.textDoubleCoin = Child(page, "TextDoubleCoin");
    p.textNoName = Child(page, "TextNoName");
    p.textTopFriend = Child(page, "TextTopFriend");
    p.textTopCountry = Child(page, "TextTopCountry");
    p.textTopWorld = Child(page, "TextTopWorld");
    p.textTopMultiplayer = Child(page, "TextTopMultiplayer");
    p.textLoginFB = Child(page, "TextLoginFB");
    p.textNoteBonus = Child(page, "TextNoteBonus");
    p.textLoadingA = Child(page, "TextLoadingA");
    p.textLoadingB = Child(page, "TextLoadingB");
    p.textLoadingC = Child(page, "TextLoadingC");
    p.textLoadingD = Child(page, "TextLoadingD");
    // These handlers capture the behaviour by reference. That holds because the buttons and the
    // behaviour are both under this page and go away with it.
    OnClick(page, "ButtonAchievementPlay", [&p] { p.ButtonPlayClick(); });
    OnClick(page, "ButtonAchievementHome", [&p] { p.ButtonGoHomeClick(); });
    OnClick(page, "ButtonAchievementShop", [&p] { p.ButtonShopClick(); });
    OnClick(page, "ButtonTopFriend", [&p] { p.ButtonTopFacebookClick(); });
    OnClick(page, "ButtonTopCountry", [&p] { p.ButtonTopCountryClick(); });
    OnClick(page, "ButtonTopWorld", [&p] { p.ButtonTopWorldClick(); });
    OnClick(page, "ButtonTopMultiplayer", [&p] { p.ButtonTopMultiplayerClick(); });
    OnClick(page, "ButtonLoginFacebook", [&p] { p.ButtonLoginFacebook(); });
    OnClick(page, "ButtonDoubleCoin", [&p] { p.DoubleCoins(); });
    // The page starts hidden and CallStart does not show it. Whoever opens it activates it first,
    // as online.open does.
    page.SetActive(false);
    return p;
}

// Built like the result page, with the behaviour on a "MainCamera" child and the page published in
// Modules, but its number counts up over 75 steps instead of 50 and it has no lists.
PageHighScore& BuildHighScore(World& world, ui::Widget& uiRoot, const std::string& ui) {
    GameObject& page = InstantiateLayout(world, ui + "/page_high_score.json", uiRoot, nullptr);
    Modules::containHighScore = page.Ref();
    auto& p = world.Create("MainCamera", &page).AddBehaviour<PageHighScore>();
    p.textHighScore = Child(page, "TextHighScore");
    CountsUp(p.textHighScore, 75);
    p.textTitleHighScore = Child(page, "TextTitleHighScore");
    p.textTapToContinue = Child(page, "TextTapToContinue");
    p.burst = Child(page, "Burst");
    OnClick(page, "ButtonTapToContinue", [&p] { p.TapToContinue(); });
    page.SetActive(false);
    return p;
}

// Searches afresh on each call instead of caching a pointer, so it answers for the page Modules
// names at that moment. Null when there is no page or its camera carries another behaviour.
PageAchievement* Achievement() {
    GameObject* camera = Modules::GetChildObject(Modules::containAchievement.Get(), "MainCamera");
    return camera ? camera->GetBehaviour<PageAchievement>() : nullptr;
}

// Without a board the result is an empty array, not null, so a reader of the name fields gets the
// same JSON type either way.
nlohmann::json Names(const Leaderboard* board) { return board ? nlohmann::json(board->shownNames) : nlohmann::json::array(); }

}  // namespace

// Creates the score client if needed, then both pages and the loader, and fills the ports last,
// when what they open exists. The returned pointers don't own anything; the objects belong to the
// world.
OnlinePages BuildOnlinePages(GameContext& game, Runtime& runtime, ScenePorts& ports) {
    World& world = game.world;
    EnsureScoreClient(runtime);
    const std::string ui = (game.content / "ui").string();
    ui::Widget& uiRoot = game.ui.Root();

    OnlinePages pages;
    pages.achievement = &BuildAchievement(world, uiRoot, ui, game.platform);
    // Both values are set from outside after construction. Without input the Back gesture is
    // ignored, and without stylesFile the tabs are neither restyled nor recorded as selected.
    pages.achievement->input = &game.input;
    pages.achievement->stylesFile = ui + "/styles.json";
    pages.highScore = &BuildHighScore(world, uiRoot, ui);
    pages.highScore->input = &game.input;
    GameObject& online = world.Create("OnlineServices");
    online.AddBehaviour<GetCountryPlayer>();
    pages.rivals = &online.AddBehaviour<LoadListEnemy>();
    rivalLoader = online.Ref();

    // The port drops the bool result, so a camera that belongs to neither online page is passed
    // over without a sign to the caller.
    ports.callStartPage = [](GameObject& camera) { CallStartOnlinePage(camera); };
    ports.loadRivalList = LoadRivalList;
    // The avatar is looked up when the port is called, not when it is filled, so the panel may
    // appear or change later. With no such child, nothing is fetched.
    ports.loadAvatar = [](const std::string& url) {
        if (GameObject* avatar = Modules::GetChildObject(Modules::panelHighScoreNow.Get(), "Avatar"))
            FetchAvatarInto(url, avatar->Ref(), "rivalAvatar");
    };
    return pages;
}

bool CallStartOnlinePage(GameObject& pageCamera) {
    if (auto* page = pageCamera.GetBehaviour<PageAchievement>()) {
        page->CallStart();
        return true;
    }
    if (auto* page = pageCamera.GetBehaviour<PageHighScore>()) {
        page->CallStart();
        return true;
    }
    return false;
}

// A null holder and a holder without the loader end the same way: nothing happens.
void LoadRivalList() {
    GameObject* holder = rivalLoader.Get();
    if (auto* loader = holder ? holder->GetBehaviour<LoadListEnemy>() : nullptr) loader->CallStart();
}

// Each getter looks its page up when it is read, so the fields can be registered before a scene is
// built. The yes-or-no fields then read false and the lists are empty.
void RegisterOnlineFields(FieldRegistry& fields) {
    fields.Add("online.statusPost", [] {
        const PageAchievement* page = Achievement();
        return nlohmann::json(page && page->statusPost);
    });
    fields.Add("online.shown", [] {
        const GameObject* page = Modules::containAchievement.Get();
        return nlohmann::json(page && page->ActiveInHierarchy());
    });
    fields.Add("online.offer", [] {
        const PageAchievement* page = Achievement();
        return nlohmann::json(page && page->OfferOpen());
    });
    fields.Add("online.worldNames", [] {
        const PageAchievement* page = Achievement();
        return Names(page ? &page->world : nullptr);
    });
    fields.Add("online.countryNames", [] {
        const PageAchievement* page = Achievement();
        return Names(page ? &page->country : nullptr);
    });
    fields.Add("online.multiplayerNames", [] {
        const PageAchievement* page = Achievement();
        return Names(page ? &page->multiplayer : nullptr);
    });
    fields.Add("online.worldAvatars", [] {
        const PageAchievement* page = Achievement();
        return page ? nlohmann::json(page->world.pictures) : nlohmann::json::array();
    });
    // The lists whose "Loading" a player can see.
    fields.Add("online.loadingShown", [] {
        // ActiveInHierarchy takes hidden ancestors into account, so a closed page reports an empty
        // array even while its boards are still waiting for rows.
        nlohmann::json shown = nlohmann::json::array();
        if (const PageAchievement* page = Achievement())
            for (const Leaderboard* board : {&page->country, &page->world, &page->multiplayer})
                if (const auto* w = WidgetOf<ui::Widget>(board->loading); w && w->ActiveInHierarchy()) shown.push_back(board->name);
        return shown;
    });
    // How the open result page, new-high-score page or race result shows its
    // character ("none": none does).
    fields.Add("page.heroShown", [] {
        // The first visible character wins, in the order result page, new-high-score page, race.
        // HeroPose gives no value for a hidden or absent model, which lets the next candidate be
        // tried.
        std::optional<CharacterPose> pose;
        if (const PageAchievement* page = Achievement()) pose = page->HeroPose();
        const GameObject* camera = Modules::GetChildObject(Modules::containHighScore.Get(), "MainCamera");
        if (const auto* page = camera && !pose ? camera->GetBehaviour<PageHighScore>() : nullptr) pose = page->HeroPose();
        if (const RunEffectViewEnemy* race = FindRaceView(); race && !pose) pose = race->ResultModelPose();
        if (!pose) return nlohmann::json("none");
        // Indexed by the enum's numeric value, so the names must stay in the order of
        // CharacterPose. A pose added there needs a name here, or the lookup would run past the
        // array.
        constexpr const char* kNames[] = {"idle", "stunned", "run", "cheer", "win", "lose"};
        return nlohmann::json(kNames[static_cast<int>(*pose)]);
    });
    fields.Add("online.countryCode", [] { return nlohmann::json(StoredCountryCode()); });
    // Works as a command: reading gives null, and setting returns an error text, or an empty
    // string on success.
    fields.Add(
        "online.open", [] { return nlohmann::json(nullptr); },
        [](const std::string& text) -> std::string {
            if (text != "1" && text != "2") return "expected 1 (from the menu) or 2 (after a run)";
            GameObject* page = Modules::containAchievement.Get();
            PageAchievement* behaviour = Achievement();
            if (!page || !behaviour) return "no result page in this scene";
            // Must come before CallStart, which reads this flag to choose between run figures and
            // totals and then clears it.
            Modules::showScorePlay = text == "2";
            SetShown(Modules::containMainGame, false);
            // Activated before CallStart because the score is posted only while the page is shown.
            page->SetActive(true);
            behaviour->CallStart();
            return "";
        });
}

}  // namespace lw
