// The run's state steps: reset, revival, game over and the dialogs around them.
#include "game/core/run_lifecycle.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "game/core/button_item_buy.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/rounding.h"
#include "game/core/run_dialogs.h"
#include "game/core/saturating.h"
#include "game/core/scene_ports.h"

namespace lw {
namespace {

using M = Modules;

// Shared by ResetGame and RebornGame, so neither a new run nor a revived one inherits an active
// power-up. A new power-up flag has to be added here to be cleared in both.
void ClearPowerUps() {
    M::useSkis = M::usePower = M::useMagnet = M::useRocket = false;
    M::useJumper = M::useXPoint = M::useCable = M::useBonus = false;
}

void SetActiveIfPresent(const ObjectRef& ref, bool active) {
    if (GameObject* object = ref.Get()) object->SetActive(active);
}

void HideIfPresent(const ObjectRef& ref) { SetActiveIfPresent(ref, false); }

void PlaySound(const AudioClipHandle& clip) { M::PlayAudioClipFree(clip, false); }

// Calls one of the scene's ports when the scene has it.
template <class Port, class... Args>
void CallPort(Port ScenePorts::*port, Args&&... args) {
    // `port` is a pointer to a member of ScenePorts. Without ports, or with this one unset, the
    // call is skipped silently, so the lifecycle also runs in a scene that lacks the hero or the
    // track.
    if (ScenePorts* ports = CurrentPorts(); ports && ports->*port) (ports->*port)(std::forward<Args>(args)...);
}

bool IsHeadStartButton(const GameObject& button) {
    const auto* item = button.GetBehaviour<ButtonItemBuy>();
    return item && item->codeItem == "headStart";
}

void DestroyChildren(const ObjectRef& ref) {
    GameObject* parent = ref.Get();
    if (!parent) return;
    for (const ObjectRef& child : parent->Children())
        if (GameObject* c = child.Get()) c->GetWorld().Destroy(c);
}

// `none` gives an empty reference, which OpenPage handles like a page missing from the scene.
ObjectRef PageContainer(NextPage page) {
    switch (page) {
        case NextPage::highScore: return M::containHighScore;
        case NextPage::openBox: return M::containOpenBox;
        case NextPage::achievement: return M::containAchievement;
        case NextPage::none: break;
    }
    return {};
}

}  // namespace

// The offer is stopped first, since a countdown still running would later decline the new run.
// Clearing runBanked_ lets that run be banked in its turn.
void RunLifecycle::ResetGame() {
    offer_.Stop();
    runBanked_ = false;

    M::statusGame = StatusGame::menu;
    M::startBonusRoad = false;
    M::speedGame = 0.78f;
    M::speedAddMoreUse = 1.0f;
    M::coinPlayer = 0;
    M::scorePlayer = 0.0f;
    M::xPointPlayer = 1;
    M::numberXpoint = 1;
    ClearPowerUps();
    M::allowUseHoverbike = true;
    M::distanceEnemy = 1;
    M::timeSaveMe = 0;
    M::totalMysteryBox = 0;
    M::pitchCoin = 0.95f;
    M::oldTime = 0.0f;
    M::showScorePlay = false;
    M::runGameOverEffect = false;
    M::getPointFirst = false;
    M::ResetMissions();
    M::ResetChallenge();

    HideIfPresent(M::panelCrackGlass);
    CallPort(&ScenePorts::loadRivalList);
    for (const ObjectRef* panel : {&M::panelHighScoreNow, &M::panelViewEnemy, &M::panelBonus, &M::panelBGEffectBonus,
                                   &M::panelTextEffectBonus, &M::panelTextEffectWinLose, &M::parentResultOnline})
        HideIfPresent(*panel);

    // With the guide still switched on, it goes back to step 0 with its children shown and its
    // arrow unrotated. The item icon loses only its own picture, because its object was just
    // activated with the others.
    if (M::gameGuide == "YES") {
        M::stepGuide = 0;
        if (GameObject* guide = M::panelGameGuide.Get()) {
            for (const ObjectRef& child : guide->Children()) SetActiveIfPresent(child, true);
            if (GameObject* text = M::GetChildObject(guide, "TextGuide"))
                widgets_.SetText(*text, Localised("playSwipeLeft"));
            if (GameObject* arrow = M::GetChildObject(guide, "ArrowGuide")) arrow->SetLocalEulerAngles(Vec3(0.0f));
            if (GameObject* icon = M::GetChildObject(guide, "IconItemBuy")) widgets_.SetImageEnabled(*icon, false);
        }
    }

    DestroyChildren(M::containButtonBuy);
    DestroyChildren(M::containMesItems);
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    if (GameObject* text = M::textXPointPlay.Get()) widgets_.SetText(*text, "x" + std::to_string(M::xPointPlayer));
#pragma GCC diagnostic pop
    CallPort(&ScenePorts::resetHighItems);
    // Cleared after loadRivalList and resetHighItems have been called, so both ports still see the
    // value the last run left.
    M::startViewOnline = false;
}

void RunLifecycle::StartMainGame() {
    M::statusGame = StatusGame::start;
    if (page_) page_->SetupCharacterStart();
    CallPort(&ScenePorts::prepareItemPanels);
}

bool RunLifecycle::HandleReborn() {
    // Reviving a banked run would bank its coins a second time.
    if (runBanked_) return false;
    // The price is 2^timeSaveMe, so it doubles with each revival: 1, 2, then 4 keys. After two
    // revivals a player with 3 keys gets false here, before anything has changed.
    const int cost = RevivalPrice(M::timeSaveMe);
    if (M::totalKey < cost) return false;
    M::totalKey -= cost;
    M::SaveKey();

    // The hero's items are reset before RebornGame clears the power-up flags, and the hero
    // restarts only after it, when the state is `play` again.
    CallPort(&ScenePorts::resetHeroItems);
    RebornGame();
    CallPort(&ScenePorts::restartHero);
    PlaySound(M::audioParReborn);
    // The cleared range scales with the run's speed, which RebornGame does not reset. At the
    // starting speed of 0.78 it is 0.78 times rangeReborn, and a faster run gets more room.
    if (const GameObject* hero = M::mainCharacter.Get())
        CallPort(&ScenePorts::clearAround, hero->Position(), M::rangeReborn * M::speedGame);
    CallPort(&ScenePorts::restartChaser);
    return true;
}

// Coins, score and speedGame are kept, unlike in ResetGame. Raising timeSaveMe here is what makes
// the next revival dearer, so HandleReborn must read its price before this call.
void RunLifecycle::RebornGame() {
    M::statusGame = StatusGame::play;
    M::speedAddMoreUse = 1.0f;
    ClearPowerUps();
    M::distanceEnemy = 2;
    M::timeSaveMe = SaturatingAdd(M::timeSaveMe, 1);
    HideIfPresent(M::panelCrackGlass);
    M::runGameOverEffect = false;
    M::getPointFirst = false;
    runBanked_ = false;
}

// The banked flag is set before anything is paid, so a second call in the same run adds no coins
// and opens no page.
NextPage RunLifecycle::HandleGameOver() {
    if (runBanked_) return NextPage::none;
    runBanked_ = true;
    offer_.Stop();

    UpdateIndexRunTerrain();
    M::showScorePlay = true;
    M::totalCoin = SaturatingAdd(M::totalCoin, M::coinPlayer);
    M::SaveCoin();

    NextPage page = NextPage::achievement;
    // Equalling the best score is not a record. A record goes before waiting boxes: with both, the
    // high-score page opens and nextPageOpenBox is left alone.
    if (M::scorePlayer > M::totalScore) {
        M::totalScore = M::scorePlayer;
        M::SaveScore();
        page = NextPage::highScore;
    } else if (M::totalMysteryBox > 0) {
        M::nextPageOpenBox = "ShowAchievement";
        page = NextPage::openBox;
    }
    OpenPage(page);
    return page;
}

void RunLifecycle::OpenPage(NextPage page) {
    GameObject* container = PageContainer(page).Get();
    if (container) container->SetActive(true);
    HideIfPresent(M::containMainGame);
    lastPage_ = page;
    // Starting the page takes both its "MainCamera" child and the callStartPage port. If either is
    // missing, the delayed return to the menu below takes over.
    GameObject* pageCamera = container ? M::GetChildObject(container, "MainCamera") : nullptr;
    if (ScenePorts* ports = CurrentPorts(); pageCamera && ports && ports->callStartPage) {
        ports->callStartPage(*pageCamera);
        return;
    }
    // Without that page in the scene the run would end on an empty screen.
    LogWarn("no page to show after the run; back to the menu");
    if (page_) page_->Invoke("ReturnToMenu", 2.0);
}

// Pays and saves the bonus before the box is shown, so it does not depend on how the box is
// closed. The run itself is not banked here: CloseBonusFirst does that through HandleGameOver.
void RunLifecycle::ShowBonusFirst() {
    M::totalCoin = SaturatingAdd(M::totalCoin, 5000);
    M::SaveCoin();
    auto& boards = M::listSkisUnlock;
    // The reward board is added only if the player does not own it yet, which keeps the list free
    // of a duplicate.
    if (std::find(boards.begin(), boards.end(), M::codeSkisReward) == boards.end()) {
        boards.push_back(M::codeSkisReward);
        M::SaveListSkisUnlock();
    }
    // From now on Decline goes straight to game over.
    M::bonusFirst = 1;
    M::SaveBonusWinFirst();
    if (GameObject* box = M::bonusFirstBox.Get()) {
        box->SetActive(true);
        widgets_.FireTrigger(*box, "TriOpen");
    }
}

// Each refusal ends here: the countdown running out, a tap outside, and the not-enough-keys
// dialog. The banked check keeps a late call from paying the first-failure bonus for a finished
// run.
void RunLifecycle::Decline() {
    if (runBanked_) return;
    if (M::bonusFirst < 1)
        ShowBonusFirst();
    else
        HandleGameOver();
}

void RunLifecycle::SetAllowHoverbike(bool valueSet) {
    // The buttons are walked only when the value changes, so repeated calls cost nothing. A button
    // created later does not get its lock set by a call with the same value.
    if (M::allowUseHoverbike == valueSet) return;
    M::allowUseHoverbike = valueSet;
    const GameObject* buttons = M::containButtonBuy.Get();
    if (!buttons) return;
    for (const ObjectRef& ref : buttons->Children()) {
        GameObject* button = ref.Get();
        if (!button || !IsHeadStartButton(*button)) continue;
        GameObject* lock = M::GetChildObject(button, "IconLock");
        if (!lock) continue;
        widgets_.SetImageEnabled(*lock, !valueSet);
        // SetImageEnabled hides just the lock's own picture, so its children have to be switched
        // one by one.
        for (const ObjectRef& child : lock->Children()) SetActiveIfPresent(child, !valueSet);
    }
}

void RunLifecycle::UpdateIndexRunTerrain() {
    const ScenePorts* ports = CurrentPorts();
    const std::optional<TrackResumePoint> point =
        ports && ports->pointRunTerrain ? ports->pointRunTerrain() : std::nullopt;
    // Without a point the resume data saved earlier stays as it is.
    if (!point) return;
    const int runIndex = RoundToInt(point->runIndex);
    // The test comes after rounding: -0.6 becomes -1 and is refused, while -0.5 rounds to the even
    // neighbour 0 and is accepted. Nothing has been assigned yet, so a refused point leaves no
    // half-updated data.
    if (runIndex < 0) return;
    M::indexTypeTerrain = RoundToInt(point->sceneIndex);
    M::indexRunTerrain = runIndex;
    M::pointRunTerrain = point->depth;
    M::pointHeroTerrain = point->groundHeight;
    M::listCodeTerrain = point->pendingCodes;
    M::SaveIndexTypeTerrain();
    M::SaveIndexRunTerrain();
    M::SavePointRunTerrain();
    M::SavePointHeroTerrain();
    M::SaveCodeRunTerrain();
}

// Does the banking of HandleGameOver without opening a page. It sets the same flag, so a game over
// arriving later in this run returns NextPage::none.
void RunLifecycle::QuitRunFromPause() {
    offer_.Stop();
    if (runBanked_) return;
    runBanked_ = true;
    UpdateIndexRunTerrain();
    if (M::scorePlayer > M::totalScore) {
        M::totalScore = M::scorePlayer;
        M::SaveScore();
    }
    M::totalCoin = SaturatingAdd(M::totalCoin, M::coinPlayer);
    M::SaveCoin();
}

// Uses the same formula as HandleReborn, so the dialogs show exactly what a revival will charge.
int RunLifecycle::SaveMePrice() const { return RevivalPrice(M::timeSaveMe); }

bool RunLifecycle::OpenSaveMe() {
    // An online race has no revival; a banked run has nothing left to save.
    if (M::statusGame != StatusGame::over || M::startViewOnline || runBanked_) return false;
    offer_.Start(M::SecondsToTimePerFrame(timeCooldown));
    return true;
}

// When the countdown ends, the run is declined just as by a tap outside the box.
void RunLifecycle::SaveMeFixedStep() {
    if (!offer_.Step()) return;
    Decline();
    HideIfPresent(M::mesSaveMeBox);
}

void RunLifecycle::ButtonSaveMeClick() {
    // A second tap finds no offer to accept, so one offer cannot pay for two revivals.
    if (!offer_.Accept()) return;
    PlaySound(M::audioButton);
    if (!HandleReborn()) {
        SetActiveIfPresent(M::mesNotEnoughKey, true);
        GameObject* box = M::mesNotEnoughKey.Get();
        // A failed revival does not raise timeSaveMe, so this is still the price that could not be
        // paid.
        if (auto* dialog = box ? box->GetBehaviour<MessageBuyKeys>() : nullptr) dialog->StartShowMessage(SaveMePrice());
    }
    // The box closes through its animation whether or not the revival succeeded.
    if (GameObject* box = M::mesSaveMeBox.Get()) widgets_.FireTrigger(*box, "TriClose");
}

void RunLifecycle::PanelOutsideClick() {
    // The box can still be visible while its closing animation plays. Without this check a tap in
    // that time would decline a run that was just revived.
    if (!offer_.IsOpen()) return;
    offer_.Stop();
    Decline();
    HideIfPresent(M::mesSaveMeBox);
}

// The save-me offer is already used up at this point, so the revival is tried directly. Only a
// failure declines the run.
void RunLifecycle::BuyKeysApply() {
    if (!HandleReborn()) {
        Decline();
        PlaySound(M::audioButton);
    }
    HideIfPresent(M::mesNotEnoughKey);
}

void RunLifecycle::BuyKeysCancel() {
    Decline();
    HideIfPresent(M::mesNotEnoughKey);
    PlaySound(M::audioButton);
}

// The run has stayed unbanked while the bonus box was open. HandleGameOver now banks it and opens
// the next page.
void RunLifecycle::CloseBonusFirst() {
    HideIfPresent(M::bonusFirstBox);
    HandleGameOver();
    PlaySound(M::audioButton);
}

}  // namespace lw
