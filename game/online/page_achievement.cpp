// The result page's behaviour: opening, the post and the list fetches that
// follow its acknowledgement, the tabs, the buttons and the double-coins offer.
#include "game/online/page_achievement.h"

#include "engine/scene_ui/scene_ui.h"
#include "engine/input/input.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/core/saturating.h"
#include "game/core/scene_ports.h"
#include "game/language/all_languages.h"
#include "game/online/page_texts.h"

namespace lw {

using namespace online;
namespace {

// Last among its siblings, so it draws over them and takes their touches.
void BringToFront(const ObjectRef& list) {
    // RemoveChild hands the widget over and AddChild appends it: bringing A forward in A, B, C
    // gives B, C, A. A widget without a parent is left alone.
    auto* widget = WidgetOf<ui::Widget>(list);
    if (ui::Widget* parent = widget ? widget->Parent() : nullptr) parent->AddChild(parent->RemoveChild(*widget));
}

}  // namespace

// Invoke and CancelInvoke address methods by these strings, so the bindings must exist before
// CallStart first schedules them. A misspelt name would not be caught by the compiler.
void PageAchievement::Awake() {
    BindMethod("BlinkDoubleCoin", [this] { BlinkDoubleCoin(); });
    BindMethod("PostScoreWorld", [this] { PostScoreWorld(); });
    for (Leaderboard* board : {&country, &world, &multiplayer}) board->keeper = ObjectRefOf();
}

// Back does exactly what the Home button does, sound included.
void PageAchievement::Update() {
    if (input && input->HasGesture(Gesture::Back)) ButtonGoHomeClick();
    // The camera may still be settling from the run or the menu: the character keeps its place in view.
    if (GameObject* model = mainCharacter.Get(); model && Shown())
        PlaceBeforeCamera(*model, pointShowHero, scaleShowHero);
}

// Drops the blink and the wait for the post's reply, both of which reschedule themselves.
// CallStart schedules them again at the next opening.
void PageAchievement::OnDisable() { CancelInvoke(); }

bool PageAchievement::Shown() const {
    const GameObject* page = Modules::containAchievement.Get();
    return page && page->ActiveInHierarchy();
}

// Runs at each opening. showScorePlay decides the form: after a run the page shows that run's
// score and coins and opens the double-coins offer; otherwise it shows the totals with the offer
// closed.
void PageAchievement::CallStart() {
    platform_.OnPanelCha();  // the host may show an interstitial over the result
    ChangeAllLanguage();
    // BlinkDoubleCoin reschedules itself, so a chain left from an earlier opening would run beside
    // the new one and upset the rhythm.
    CancelInvoke("BlinkDoubleCoin");
    auto* button = WidgetOf<ui::Button>(doubleCoin);
    const bool finishedRun = Modules::showScorePlay;
    offerOpen_ = finishedRun;
    if (button) button->interactable = finishedRun;
    if (finishedRun) {
        Invoke("BlinkDoubleCoin", 0.0);
        CountUp(textHighScore, Modules::scorePlayer);
        CountUp(textHighCoin, float(Modules::coinPlayer));
    } else {
        SetDoubleCoinColours(colorBlinkCoinA, colorBlinkTextA);
        CountUp(textHighScore, Modules::totalScore);
        CountUp(textHighCoin, float(Modules::totalCoin));
    }
    SetText(textKey, std::to_string(Modules::totalKey));
    SetText(textCoin, std::to_string(Modules::totalCoin));
    SetText(fbScore, std::to_string(RoundToInt(Modules::totalScore)));
    ShowCharacter(finishedRun);
    // The flag serves one opening. Left set, the next visit from the menu would show the old run
    // again and reopen its offer.
    Modules::showScorePlay = false;

    // A board filled at an earlier opening keeps its rows on view while new ones are fetched;
    // "Loading" is for boards that have none yet.
    for (Leaderboard* board : {&country, &world, &multiplayer}) ShowLoading(*board, !board->Built());
    // The page opens on the world list.
    if (selectedTab.empty()) SelectTab(kTabButtons[2]);

    // Cleared before posting, so that PostScoreWorld waits for this opening's reply and not an
    // earlier one.
    statusPost = false;
    if (ScoreClient* client = ScoreClient::Instance(); client && Shown()) {
        const ObjectRef self = ObjectRefOf();
        // The result flag is ignored: a failed post also counts as answered, so the lists are
        // still fetched. The reply may arrive after the page is destroyed, hence the check of self
        // before any member is touched.
        client->PostScore([this, self](bool) {
            if (self) statusPost = true;
        });
    }
    Invoke("PostScoreWorld", 0.0);
}

// The previous model is destroyed at once, so two never stand in view together. If the page, the
// port or the new model is missing, mainCharacter stays empty and HeroPose reports no pose.
void PageAchievement::ShowCharacter(bool finishedRun) {
    if (GameObject* old = mainCharacter.Get()) GetWorld().DestroyImmediate(old);
    mainCharacter = {};
    GameObject* page = Modules::containAchievement.Get();
    ScenePorts* ports = CurrentPorts();
    if (!page || !ports || !ports->createCharacterDisplay) return;
    heroPose_ = finishedRun ? CharacterPose::stunned : CharacterPose::idle;
    GameObject* model = ports->createCharacterDisplay(*page, heroPose_);
    if (!model) return;
    mainCharacter = model->Ref();
    PlaceBeforeCamera(*model, pointShowHero, scaleShowHero);
}

std::optional<CharacterPose> PageAchievement::HeroPose() const {
    const GameObject* model = mainCharacter.Get();
    if (!model || !model->ActiveInHierarchy()) return std::nullopt;
    return heroPose_;
}

// Checks once a second until the post is answered. A reply 2.4 seconds after opening is noticed by
// the check at about 3 seconds. If the page is hidden by then, the chain ends without fetching.
void PageAchievement::PostScoreWorld() {
    if (!statusPost) {
        Invoke("PostScoreWorld", 1.0);
        return;
    }
    if (!Shown()) return;
    // The world list is fetched with the other two, so its tab shows the ranking.
    Fetch(ScoreList::country, country, true);
    Fetch(ScoreList::world, world, true);
    // False here means that a failed multiplayer fetch leaves the board exactly as it was.
    Fetch(ScoreList::multiplayer, multiplayer, false);
}

// The callback keeps a reference to the board, which is a member of this page, so the one check of
// self covers both. No value means the fetch failed; an empty list is still a result and goes to
// ShowScoreList.
void PageAchievement::Fetch(ScoreList list, Leaderboard& board, bool loadingWhenEmpty) {
    ScoreClient* client = ScoreClient::Instance();
    if (!client) return;
    const ObjectRef self = ObjectRefOf();
    client->GetList(list, [this, self, &board, loadingWhenEmpty](std::optional<std::vector<protocol::ScoreEntry>> rows) {
        if (!self) return;
        if (rows)
            ShowScoreList(board, *rows, Shown());
        else if (loadingWhenEmpty)
            ShowLoading(board, !board.Built());  // a list already shown stays, without "Loading" over it
    });
}

void PageAchievement::ChangeAllLanguage() {
    SetLocalised(textPlay, "menuPlay");
    SetLocalised(textScore, "topScore");
    GameObject* page = Modules::containAchievement.Get();
    // These three buttons have no text reference of their own, so the label is searched for inside
    // each button, and a missing button or label is skipped.
    for (const auto& [button, key] : {std::pair{"ButtonAchievementHome", "playGoHome"},
                                      std::pair{"ButtonAchievementShop", "menuShop"},
                                      std::pair{"ButtonLoginFacebook", "topLogIn"}})
        if (GameObject* label = page && page->FindDescendant(button) ? page->FindDescendant(button)->FindDescendant("Label") : nullptr)
            SetLocalised(label->Ref(), key);
    SetLocalised(textDoubleCoin, "topDoubleCoin");
    SetLocalised(textNoName, "topNoName");
    SetLocalised(textTopFriend, "topTopFriend");
    SetLocalised(textTopCountry, "topTopCountry");
    SetLocalised(textTopWorld, "topTopWorld");
    SetLocalised(textTopMultiplayer, "topTopMultiplayer");
    for (ObjectRef loading : {textLoadingA, textLoadingB, textLoadingC, textLoadingD}) SetLocalised(loading, "topLoading");
    SetLocalised(textLoginFB, "topLoginFacebook");
    SetLocalised(textNoteBonus, "topNoteGetStart");
    // The sentence is joined from two translations around the number. Appending relies on
    // SetLocalised having just replaced the text; otherwise each opening would lengthen it.
    if (auto* note = WidgetOf<ui::Text>(textNoteBonus))
        note->content += " 10000 " + AllLanguages::Get("topNoteGetEnd", Modules::indexLanguage);
}

// Differs from going home in two ways: autoTapPlay is set before the return, and ReturnToMainPage
// gets true.
void PageAchievement::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::autoTapPlay = true;
    SetShown(Modules::containAchievement, false);
    ReturnToMainPage(GetWorld(), true);
}

void PageAchievement::ButtonGoHomeClick() {
    PlayButtonSound();
    SetShown(Modules::containAchievement, false);
    ReturnToMainPage(GetWorld(), false);
}

// The shop is activated before this page is hidden and before its start is called, so its
// CallStart runs on a visible page.
void PageAchievement::ButtonShopClick() {
    PlayButtonSound();
    GameObject* shop = Modules::containShopItem.Get();
    if (!shop) return;  // no shop in this scene: stay here
    shop->SetActive(true);
    SetShown(Modules::containAchievement, false);
    ScenePorts* ports = CurrentPorts();
    if (GameObject* camera = Modules::GetChildObject(shop, "MainCamera"); camera && ports && ports->callStartPage)
        ports->callStartPage(*camera);
}

// An optional without a value means "leave this list as it is". ButtonTopWorldClick, for example,
// passes none for multiplayer: if that list was showing it stays active, and the world list is
// moved in front of it.
void PageAchievement::Tabs(bool friendTab, bool countryTab, std::optional<bool> worldTab,
                           std::optional<bool> multiplayerTab) {
    PlayButtonSound();
    SetShown(parentListFriend, friendTab);
    SetShown(country.parent, countryTab);
    if (worldTab) SetShown(world.parent, *worldTab);
    if (multiplayerTab) SetShown(multiplayer.parent, *multiplayerTab);
    // This order must match kTabButtons, since the same index picks the list to raise and the
    // button to highlight.
    const std::array<ObjectRef, 4> lists{parentListFriend, country.parent, world.parent, multiplayer.parent};
    // A list left as it is does not count as chosen. Each of the four tab buttons passes a single
    // true, so one list is raised and one tab highlighted.
    const std::array<bool, 4> chosen{friendTab, countryTab, worldTab.value_or(false), multiplayerTab.value_or(false)};
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (chosen[i]) {
            // A list a tab leaves in place stays shown; the chosen one covers it.
            BringToFront(lists[i]);
            SelectTab(kTabButtons[i]);
        }
}

// Restyles all the tabs, which also clears the earlier highlight. When it returns early
// selectedTab is not updated, so a first selection that failed is tried again at the next
// CallStart.
void PageAchievement::SelectTab(std::string_view button) {
    GameObject* page = Modules::containAchievement.Get();
    if (!page || stylesFile.empty()) return;
    const std::string& styles = stylesFile;
    for (const std::string_view name : kTabButtons)
        if (auto* tab = ChildWidget<ui::Button>(page, name)) ui::ApplyLayoutStyle(*tab, styles, name == button ? "tabSelected" : "tab");
    selectedTab = std::string(button);
}

void PageAchievement::ButtonTopFacebookClick() { Tabs(true, false, std::nullopt, false); }
void PageAchievement::ButtonTopCountryClick() { Tabs(false, true, std::nullopt, false); }
void PageAchievement::ButtonTopWorldClick() { Tabs(false, false, true, std::nullopt); }
void PageAchievement::ButtonTopMultiplayerClick() { Tabs(false, false, std::nullopt, true); }

void PageAchievement::ButtonLoginFacebook() { PlayButtonSound(); }

// The video outlives this call and the page may be gone when it ends, so the reward is given only
// if self still refers to a live object.
void PageAchievement::DoubleCoins() {
    Modules::itemBonusViewAds = "DoubleCoins";
    const ObjectRef self = ObjectRefOf();
    platform_.ShowRewardedVideo(video::kDoubleCoins, [this, self](bool finished) {
        if (self) CallReward(finished);
    });
}

// Pays only if the page is shown, the video finished and the offer is still open. With 500 coins
// in total and 120 from the run, the total becomes 620 and the run's figure counts up to 240.
void PageAchievement::CallReward(bool obj) {
    if (!Shown() || !obj || !offerOpen_) return;
    // Closed before paying, so a second callback for the same run adds nothing.
    offerOpen_ = false;
    // The saturating sum stops at the type's limit, where a plain addition could overflow.
    Modules::totalCoin = SaturatingAdd(Modules::totalCoin, Modules::coinPlayer);
    // Saved now: a reward kept only in memory is lost if the game is closed.
    Modules::SaveCoin();
    SetText(textCoin, std::to_string(Modules::totalCoin));
    CountUp(textHighCoin, 2.0f * float(Modules::coinPlayer));
    SetDoubleCoinColours(colorBlinkCoinA, colorBlinkTextA);
    if (auto* button = WidgetOf<ui::Button>(doubleCoin)) button->interactable = false;
    // Without this the pending blink would recolour the button half a second later, although it
    // can no longer be pressed.
    CancelInvoke("BlinkDoubleCoin");
}

// The button's own colour is the only record of the phase, so the two button colours must differ
// for the blink to alternate. Each lasts 0.5 seconds, which makes a full cycle one second.
void PageAchievement::BlinkDoubleCoin() {
    const auto* button = WidgetOf<ui::Button>(doubleCoin);
    if (button && button->color == colorBlinkCoinA)
        SetDoubleCoinColours(colorBlinkCoinB, colorBlinkTextB);
    else
        SetDoubleCoinColours(colorBlinkCoinA, colorBlinkTextA);
    Invoke("BlinkDoubleCoin", 0.5);
}

void PageAchievement::SetDoubleCoinColours(const Vec4& button, const Vec4& text) {
    if (auto* widget = WidgetOf<ui::Button>(doubleCoin)) widget->color = button;
    SetTextColour(textDoubleCoin, text);
}

}  // namespace lw
