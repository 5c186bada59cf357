// The box page's steps: prepare a box, open it on a tap, show the prize half
// a second later, accept taps again after a second, and leave.
#include "game/progression/page_open_mystery_box.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/scene_ports.h"
#include "game/language/all_languages.h"

namespace lw {
namespace {

using M = Modules;

// Takes one box from closed to opened to prize shown, then on to the next box or out of the page.
// Prepare resets the state, and TapScene reads allowTap_ and openDone_ to decide whether a tap
// opens the box, moves on or is ignored. Opening queues delayed calls by name, and CreateItemBonus
// grants the prize and sets openDone_. Animate runs beside this on two timers of its own and only
// moves widgets. The delays must keep their order: box hidden, prize shown, taps accepted.
constexpr double kDestroyBoxSeconds = 0.4;
constexpr double kAllowTapSeconds = 1.0;
constexpr float kBurstSeconds = 0.7f;

void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

// The font is set with each write, so a label filled after a language change also gets that
// language's font.
void SetText(const ObjectRef& ref, const std::string& value, bool fontB = false) {
    if (auto* text = WidgetOf<ui::Text>(ref)) {
        text->content = value;
        text->style.fontId = fontB ? AllLanguages::FontB(M::indexLanguage) : AllLanguages::FontA(M::indexLanguage);
    }
}

// Rises past 1 and settles back: the pop of whatever opens.
float Overshoot(float t) {
    // u runs from -1 to 0, which gives 0 at t = 0 and exactly 1 at t = 1. In between, the curve
    // peaks near 1.1 at about t = 0.58. The clamp holds the result at 1 however long the timer
    // runs on.
    const float u = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    return 1.0f + u * u * (2.7f * u + 1.7f);
}

void CallStartAchievement() {
    GameObject* camera = M::GetChildObject(M::containAchievement.Get(), "MainCamera");
    if (ScenePorts* ports = CurrentPorts(); camera && ports && ports->callStartPage) ports->callStartPage(*camera);
}

}  // namespace

void PageOpenMysteryBox::Awake() {
    // Invoke finds these steps by their string, so a name changed here must change in TapScene
    // too.
    BindMethod("CreateItemBonus", [this] { CreateItemBonus(); });
    BindMethod("AllowClickTap", [this] { AllowClickTap(); });
    BindMethod("DestroyBox", [this] { SetShown(mysteryBox, false); });
}

// The back key counts as a tap, so it obeys the same allowTap_ gate and cannot leave while a box
// is opening.
void PageOpenMysteryBox::Update() {
    if (input && input->HasGesture(Gesture::Back)) TapScene();
    Animate(GetWorld().GetClock().DeltaTime());
}

void PageOpenMysteryBox::CallStart() { Prepare(false); }

void PageOpenMysteryBox::CallStartBought() { Prepare(true); }

void PageOpenMysteryBox::Prepare(bool bought) {
    // Drops steps still queued for an earlier box; a late CreateItemBonus would otherwise grant a
    // prize while the new box is still closed.
    CancelInvoke();
    bought_ = bought;
    openDone_ = false;
    allowTap_ = true;
    sinceOpen_ = sincePrize_ = -1.0f;
    shownKind_ = -1;
    shownAmount_ = 0;
    SetText(textKey, std::to_string(M::totalKey));
    SetText(textCoin, std::to_string(M::totalCoin));
    SetText(textBox, std::to_string(M::totalMysteryBox));
    SetShown(mysteryBox, true);
    SetShown(effectAura, false);
    SetShown(effectExplosion, false);
    SetShown(itemBonus, false);
    SetShown(textTitleItem, false);
    SetShown(textNoteItem, false);
    SetText(textStatus, AllLanguages::Text("otherTapOpen"));
    // A step of zero seconds puts the box back to its resting size and centre at once, instead of
    // showing the last shake until the next frame.
    Animate(0.0f);
}

void PageOpenMysteryBox::TapScene() {
    if (!allowTap_) return;
    if (!openDone_) {
        // Taps stay blocked until AllowClickTap. timeCreateItem must stay below kAllowTapSeconds:
        // a tap accepted before openDone_ is set would start a second opening.
        allowTap_ = false;
        M::PlayAudioClipFree(M::audioOpenBox, false);
        sinceOpen_ = 0.0f;
        Invoke("DestroyBox", kDestroyBoxSeconds);
        SetShown(effectExplosion, true);
        Invoke("CreateItemBonus", timeCreateItem);
        Invoke("AllowClickTap", kAllowTapSeconds);
        return;
    }
    M::PlayAudioClipFree(M::audioButton, false);
    // CreateItemBonus has already taken the opened box off the count, so 1 here means one more to
    // open. A player holding 2 who buys one opens the bought box, then the two held, and then
    // leaves.
    if (M::totalMysteryBox >= 1) {
        CallStart();
        return;
    }
    LeavePage();
}

void PageOpenMysteryBox::CreateItemBonus() {
    const Prize prize = RollPrize(GetWorld().GetRandom(), listItemBonus);
    const auto kind = static_cast<std::size_t>(prize.kind);
    // A kind beyond the list leaves info null: the picture stays hidden, but the prize is still
    // added and its texts use the kind as their index.
    const ItemBonusInformation* info = kind < listItemBonus.size() ? &listItemBonus[kind] : nullptr;
    SetShown(effectAura, true);
    sincePrize_ = 0.0f;
    if (auto* image = WidgetOf<ui::Image>(itemBonus)) image->sprite = info ? info->sprite : "";
    SetShown(itemBonus, info != nullptr);

    // The prize goes in before the two labels are written, so they show the new totals.
    AddPrize(prize);
    SetText(textCoin, std::to_string(M::totalCoin));
    SetText(textKey, std::to_string(M::totalKey));
    const int indexInfo = info ? info->indexInfo : int(kind);
    SetShown(textTitleItem, true);
    SetShown(textNoteItem, true);
    // The title shows the amount rolled, even where a cap cut the addition.
    SetText(textTitleItem, std::to_string(prize.amount) + PrizeSuffix(prize.kind) + " " +
                               AllLanguages::Text("otherNameItemBonus", indexInfo));
    SetText(textNoteItem, AllLanguages::Text("otherInfoItemBonus", indexInfo), true);
    shownKind_ = int(kind);
    shownAmount_ = prize.amount;

    // A bought box was never among those held, so it takes none of them.
    if (!bought_) M::totalMysteryBox = std::max(0, M::totalMysteryBox - 1);
    bought_ = false;
    SetText(textBox, std::to_string(M::totalMysteryBox));
    SetText(textStatus, AllLanguages::Text("otherTapContinue"));
    openDone_ = true;
}

void PageOpenMysteryBox::LeavePage() {
    ScenePorts* ports = CurrentPorts();
    // The shop counts as a target only if it can also be started; otherwise the menu branch below
    // takes over.
    const bool toShop = M::nextPageOpenBox == "ShopItems" && M::containShopItem.Get() && ports && ports->callStartShop;
    const bool toResult = M::nextPageOpenBox == "ShowAchievement" && M::containAchievement.Get();
    SetShown(M::containOpenBox, false);
    if (toResult) {
        SetShown(M::containAchievement, true);
        CallStartAchievement();
    } else if (toShop) {
        SetShown(M::containShopItem, true);
        ports->callStartShop();
    } else {
        // Any other page would leave an empty screen: the menu instead.
        LogWarn("the box page has no page \"" + M::nextPageOpenBox + "\" to go on to; back to the menu");
        SetShown(M::containMainGame, true);
        if (PageMainGame* page = FindMainPage(GetWorld())) page->ResetGame();
    }
}

void PageOpenMysteryBox::Animate(float dt) {
    idle_ += dt;
    if (sinceOpen_ >= 0.0f) sinceOpen_ += dt;
    if (sincePrize_ >= 0.0f) sincePrize_ += dt;
    if (auto* box = WidgetOf<ui::Widget>(mysteryBox)) {
        // Closed it breathes; opening it swells and shakes.
        const bool opening = sinceOpen_ >= 0.0f;
        // The swelling grows by 0.6 per second, so the box is at about 1.24 times its size when
        // DestroyBox hides it after 0.4 seconds.
        box->scale = Vec2(opening ? 1.0f + 0.6f * sinceOpen_ : 1.0f + 0.04f * std::sin(idle_ * 4.0f));
        box->position.x = opening ? 10.0f * std::sin(sinceOpen_ * 70.0f) : 0.0f;
    }
    if (auto* burst = WidgetOf<ui::Widget>(effectExplosion); burst && sinceOpen_ >= 0.0f) {
        const float t = std::min(1.0f, sinceOpen_ / kBurstSeconds);
        const auto& sparks = burst->Children();
        for (std::size_t i = 0; i < sparks.size(); ++i) {
            const float angle = 6.2831853f * float(i) / float(sparks.size());
            // The sparks start 30 units out and slow down towards 230. Halfway through the time,
            // at t = 0.5, they are already at 180, with alpha 0.5.
            const float reach = 30.0f + 200.0f * (1.0f - (1.0f - t) * (1.0f - t));
            sparks[i]->position = Vec2(std::cos(angle), std::sin(angle)) * reach;
            sparks[i]->alpha = 1.0f - t;
        }
    }
    if (sincePrize_ < 0.0f) return;
    if (auto* glow = WidgetOf<ui::Widget>(effectAura))
        glow->scale = Vec2(Overshoot(sincePrize_ / 0.5f) * (1.0f + 0.06f * std::sin(idle_ * 3.0f)));
    if (auto* prize = WidgetOf<ui::Widget>(containItemBonus)) prize->scale = Vec2(Overshoot(sincePrize_ / 0.4f));
}

}  // namespace lw
