// The main page's HUD: score, coins and multiplier, the run-start item
// buttons, the rival to beat, the menu counters, the tutorial's arrow and
// the page's texts in the current language.
#include "game/core/page_main_game.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui/layout_loader.h"
#include "game/core/button_item_buy.h"
#include "game/core/game_context.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/core/scene_ports.h"
#include "game/core/widget_template.h"
#include "engine/ui_anim/ui_anim.h"

namespace lw {
namespace {

using M = Modules;

// Shows the run's numbers, the run-start item buttons, the rival to beat and the page's texts,
// taking its values from the shared Modules state. Widgets are looked up at the moment of use, and
// an absent one is skipped. CheckAvatarEnemy waits for the score list and then calls
// UpdateAvatarEnemy, which sets M::totalScoreNow; RefreshHud subtracts the current score from it
// to show the points left. Delayed steps go through Invoke, which takes the method's name as a
// string, so those strings have to follow any rename.
void SetActive(const ObjectRef& ref, bool active) {
    if (GameObject* o = ref.Get()) o->SetActive(active);
}

// The lambda takes an unsigned char because toupper is undefined for negative values, which plain
// char can give for non-ASCII bytes. It works byte by byte, so in the default C locale only a to z
// change and multi-byte letters stay as they are.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The score always shows seven digits, more once it outgrows them.
std::string ScoreText(float score) {
    char buffer[16];
    // The clamp keeps a minus sign out of the padded digits. A score of 1234 gives "0001234". An
    // int has at most ten digits, so 16 bytes always hold the text and its terminator.
    std::snprintf(buffer, sizeof buffer, "%07d", std::max(0, RoundToInt(score)));
    return buffer;
}

// The guide's arrow is a glyph; the hero turns its object about z
// (0 left, 90 down, 180 right, 270 up).
const char* ArrowGlyph(float degrees) {
    // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
    // again to stay within 0 to 3. An angle of -90 gives -1, then 3, the up arrow; 450 gives 5,
    // then 1, the down arrow.
    const int quarter = ((RoundToInt(degrees / 90.0f) % 4) + 4) % 4;
    static constexpr const char* kGlyphs[] = {"\u2190", "\u2193", "\u2192", "\u2191"};
    return kGlyphs[quarter];
}

}  // namespace

void PageMainGame::SetTextOf(const ObjectRef& text, const std::string& value) {
    if (GameObject* o = text.Get()) Widgets().SetText(*o, value);
}

// Each text is written only when its string differs from the last one sent. The shown strings
// record what was sent, not what the widget holds, so a text changed elsewhere stays changed until
// its value moves.
void PageMainGame::RefreshHud() {
    auto show = [this](const ObjectRef& text, std::string value, std::string& shown) {
        if (value == shown) return;
        // After the move `value` no longer holds the text, which is why the next line passes
        // `shown`.
        shown = std::move(value);
        SetTextOf(text, shown);
    };
    show(M::textScorePlay, ScoreText(M::scorePlayer), shownScore_);
    show(M::textCoinPlay, std::to_string(M::coinPlayer), shownCoins_);
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    show(M::textXPointPlay, "x" + std::to_string(M::xPointPlayer), shownXPoint_);
#pragma GCC diagnostic pop
    // The points still missing to the target that UpdateAvatarEnemy chose: 5000 against a score of
    // 4200 shows 800. Once the target is passed the clamp holds it at 0.
    show(M::textHighScore, std::to_string(std::max(0, RoundToInt(M::totalScoreNow - M::scorePlayer))), shownRival_);
}

void PageMainGame::SyncGuideArrow() {
    GameObject* guide = M::panelGameGuide.Get();
    // A hidden guide needs no arrow, so the child lookup is skipped until the panel is visible.
    if (!guide || !guide->ActiveInHierarchy()) return;
    GameObject* arrow = M::GetChildObject(guide, "ArrowGuide");
    if (auto* glyph = WidgetOf<ui::Text>(arrow)) glyph->content = ArrowGlyph(arrow->LocalEulerAngles().z);
}

void PageMainGame::CreateButtonItemBuys() {
    // The head start takes the first place and the booster moves one spacing along. Without a head
    // start the booster takes the first place itself, so no gap is left.
    const float boosterY = M::totalHeadStart >= 1 ? ButtonItemBuy::kSpacing : 0.0f;
    if (M::totalHeadStart >= 1) CallButtonItemBuy(0.0f, 0.0f, M::iconHeadStart, M::totalHeadStart, "headStart");
    if (M::totalScoreBooster >= 1)
        CallButtonItemBuy(0.0f, boosterY, M::iconScoreBooster, M::totalScoreBooster, "scoreBooster");
    // Comes after the buttons are made, since the locks it works on belong to them.
    lifecycle_.SetAllowHoverbike(false);
}

// CreateButtonItemBuys only adds buttons, so the old ones are destroyed first. An item whose count
// has dropped to 0 then loses its button, and the others get their new count and place.
void PageMainGame::ReCreateButtonItemBuys() {
    if (GameObject* container = M::containButtonBuy.Get())
        for (const ObjectRef& child : container->Children())
            if (GameObject* c = child.Get()) GetWorld().Destroy(c);
    CreateButtonItemBuys();
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const PictureHandle& iconButton, int totalTime,
                                     const std::string& codeItem) {
    GameObject* container = M::containButtonBuy.Get();
    auto* parentWidget = WidgetOf<ui::Widget>(container);
    // Without a container widget to sit in, or a layout file to build from, no button is made and
    // the call ends quietly.
    if (!parentWidget || buttonItemLayout.empty()) return;
    GameObject& button = InstantiateLayout(GetWorld(), buttonItemLayout, *parentWidget, container);
    auto* widget = WidgetOf<ui::Widget>(&button);
    widget->position = {pointX, pointY};
    // The animator has to be attached before the "TriOpen" trigger is fired at the end of this
    // method, or the opening would have nothing to play it.
    button.AddBehaviour<UiAnimator>("dialog");
    // The code is what tells the item buttons apart later: PageRunScene::IsHeadStartButton
    // compares it with "headStart", so the strings must match exactly.
    button.AddBehaviour<ButtonItemBuy>(*this).codeItem = codeItem;
    if (auto* icon = ChildWidget<ui::Image>(&button, "Icon")) icon->sprite = iconButton;
    if (auto* number = ChildWidget<ui::Text>(&button, "Number")) number->content = std::to_string(totalTime);
    // The lock starts open; SetAllowHoverbike shows it.
    if (GameObject* lock = M::GetChildObject(&button, "IconLock")) {
        // PageRunScene hides the picture by storing its alpha and setting it to 0, so enabling it
        // later restores the layout's own value. That leaves the children visible, so they are
        // switched off separately on the next line.
        Widgets().SetImageEnabled(*lock, false);
        for (const ObjectRef& child : lock->Children()) SetActive(child, false);
    }
    Widgets().FireTrigger(button, "TriOpen");
}

void PageMainGame::ShowMissionsChallenge() {
    if (!M::dataMissionsUse.empty()) {
        SetActive(M::panelMissions, true);
        M::UpdateValueMissions();
    }
    if (!M::dataChallengeUse.empty()) {
        SetActive(M::panelChallenge, true);
        M::UpdateValueChallenge();
        // Only the challenge panel gets a timed hide here, two seconds after it is shown.
        Invoke("AudoHideChallenge", 2.0);
    }
}

// Looks again once a second while the score list is empty and tries remain. When they run out it
// goes on without a list, and UpdateAvatarEnemy falls back to the player's own entry. Step is
// tested last, so a filled list or a race uses up no try.
void PageMainGame::CheckAvatarEnemy() {
    // A race shows the opponent, not the rivals of the score lists.
    if (M::fbHighScore.empty() && !M::startViewOnline && avatarTries.Step()) {
        Invoke("CheckAvatarEnemy", 1.0);
        return;
    }
    // Refills the countdown, so the next wait starts with the full number of tries.
    avatarTries.Start(avatarTries.Total());
    UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
    // Activates the panel that fits the mode and leaves the other as it is; hiding that one is not
    // done here.
    SetActive(M::startViewOnline ? M::panelViewEnemy : M::panelHighScoreNow, true);
    if (M::startViewOnline) {
        if (const ScenePorts* ports = CurrentPorts(); ports && ports->resetRaceView) ports->resetRaceView();
    }
    // The target starts as the player's own total and is replaced below only when there is a
    // rival.
    M::totalScoreNow = M::totalScore;
    GameObject* panel = M::panelHighScoreNow.Get();
    auto* avatar = ChildWidget<ui::Image>(panel, "Avatar");
    auto* name = ChildWidget<ui::Text>(panel, "TextHighScore");
    // Both lists must hold something, because back() on an empty container is undefined.
    const bool rivals = !M::fbHighScore.empty() && !M::fbNameEnemy.empty();
    if (!rivals) {
        const bool ownAvatar = !M::fbMyAvatar.empty();
        if (avatar) avatar->sprite = ownAvatar ? M::fbMyAvatar : M::iconAvatarNull;
        if (name) name->content = ownAvatar ? Upper(M::fbName) : Localised("playHighScore");
        return;
    }
    // The stock picture goes in first and stays if the rival has no avatar, marked by the text
    // "Null", or if no loader is set.
    if (avatar) avatar->sprite = M::iconAvatarNull;
    if (name) name->content = Upper(M::fbNameEnemy.back());
    // The last entry is the rival now being chased. Name, score and avatar are each taken from the
    // end of their own list, so the lists must stay in step.
    M::totalScoreNow = M::fbHighScore.back();
    const ScenePorts* ports = CurrentPorts();
    if (!M::fbAvatarEnemy.empty() && M::fbAvatarEnemy.back() != "Null" && ports && ports->loadAvatar)
        ports->loadAvatar(M::fbAvatarEnemy.back());
}

// Takes the picture from the rival panel as it is at this moment, so it has to run before the
// panel is changed to the next rival. If no copy of the template can be made, nothing is counted.
void PageMainGame::CreateEffectAvatar(const std::string& label) {
    GameObject* effect = CopyWidgetTemplate(effectAvatar, containEffectAvatar.Get());
    if (!effect) return;
    ++avatarEffects_;
    const auto* from = ChildWidget<ui::Image>(M::panelHighScoreNow.Get(), "Avatar");
    if (auto* to = ChildWidget<ui::Image>(effect, "Avatar"); to && from) {
        to->sprite = from->sprite;
        to->spriteAspect = from->spriteAspect;
    }
    if (auto* text = ChildWidget<ui::Text>(effect, "TextHighScore")) {
        text->content = label;
        text->style.fontId = LanguageFontId(false);
    }
    effect->AddBehaviour<UiAnimator>("avatarEffect");
    // The copy is removed after one second, so the "avatarEffect" animation has to finish within
    // that time.
    GetWorld().Destroy(effect, 1.0);
}

void PageMainGame::EffectAddSkisKeys() {
    // Outside the menu the old values are left alone, so a change made during a run is still
    // noticed on the first call back in the menu.
    if (M::statusGame != StatusGame::menu) return;
    if (M::totalSkis != oldValueSkis) {
        Invoke("UpdateNewTotalSkis", 0.3);
        // Recorded at once rather than when the delayed update runs, so a call within those 0.3
        // seconds does not schedule it again.
        oldValueSkis = M::totalSkis;
    }
    if (M::totalKey != oldValueKeys) {
        Invoke("UpdateNewTotalKey", 0.3);
        oldValueKeys = M::totalKey;
    }
}

void PageMainGame::UpdateKeys() { SetTextOf(textTotalKeySave, std::to_string(M::totalKey)); }

void PageMainGame::UpdateNeedKeys(int total) {
    SetTextOf(textNeedKeys, Localised("playKeyNeed") + " " + std::to_string(total));
}

void PageMainGame::ChangeAllLanguage() {
    struct Entry {
        const ObjectRef* text;
        const char* key;
        bool second;
    };
    const Entry entries[] = {
        {&textTapToPlay, "menuTapToPlay", false},      {&textButMission, "menuMissions", false},
        {&textButChallenge, "menuChallenge", false},  {&textButUpVideo, "menuUpVideo", false},
        {&textButTopRun, "menuTopRun", false},        {&textButHero, "menuHero", false},
        {&textButShop, "menuShop", false},            {&textButOnline, "menuOnline", false},
        {&textButApply, "menuApply", false},          {&textButCancel, "menuCancel", false},
        {&textFindOpponents, "menuFindOpponents", false}, {&textTitleBonusFirst, "playBonusTitle", false},
        {&textContentBonusFirst, "playBonusContent", true}, {&textButtonBonusFirst, "playBonusButton", false},
        {&textNoteGetFree, "menuGetFree", true},
    };
    const int fontA = LanguageFontId(false);
    const int fontB = LanguageFontId(true);
    // `second` picks the font: true takes the one from LanguageFontId(true), false the other. A
    // text absent from the scene is skipped and the rest are still translated.
    for (const Entry& e : entries) {
        auto* text = WidgetOf<ui::Text>(*e.text);
        if (!text) continue;
        text->content = Localised(e.key);
        text->style.fontId = e.second ? fontB : fontA;
    }
    // The small menu row and the rival's label have no page field of their own.
    const std::pair<const char*, const char*> labels[] = {
        {"ButtonRate", "menuRate"},     {"ButtonShareFacebook", "menuShare"}, {"ButtonInviteFacebook", "menuInvite"},
        {"Yinsi", "menuPrivacyPolicy"}, {"kefu", "menuHelp"},                 {"PanelHighScoreNow", "playPointsToBeat"},
        {"PanelNoProgress", "menuNoProgress"},
    };
    for (const auto& [owner, key] : labels) {
        GameObject* parent = M::containMainGame.Get() ? M::containMainGame->FindDescendant(owner) : nullptr;
        if (auto* label = ChildWidget<ui::Text>(parent, "Label")) {
            label->content = Localised(key);
            label->style.fontId = fontA;
        }
    }
    // Only the font changes here. The words are written by UpdateNeedKeys, which knows the number,
    // so they keep their old language until its next call.
    if (auto* need = WidgetOf<ui::Text>(textNeedKeys)) need->style.fontId = fontA;
    if (auto* guide = ChildWidget<ui::Text>(M::panelGameGuide.Get(), "TextGuide")) guide->style.fontId = fontA;
}

void PageMainGame::ShowRateBox() {
    GameObject* main = M::containMainGame.Get();
    // The box may open only over a visible menu with no other dialog showing. If a condition fails
    // the request is dropped, not put off.
    if (M::statusGame != StatusGame::menu || !main || !main->ActiveInHierarchy() || !CheckNoMessageShow()) return;
    if (const GameObject* menu = containUIMenu.Get(); !menu || !menu->ActiveInHierarchy()) return;
    // Goes through RunButton, so it plays the button sound and runs the same action as a press.
    RunButton("ButtonRateClick");
}

}  // namespace lw
