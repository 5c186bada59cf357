// Held goals, their HUD panels and the free reward's grant.
#include "game/core/modules_goals.h"

#include <algorithm>
#include <limits>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "protocol/offer_record.h"

namespace lw {
namespace {

using M = Modules;

// Turns the held mission and challenge records into the run's goal fields, draws both goals on the
// HUD, and grants the free reward. The resets do nothing when no record is held; one that cannot
// be parsed against the scene's lists is logged and its goal is zeroed. The update methods read
// the shared Modules fields without changing them, so they have to be called again after a reset
// or new progress for the HUD to follow.
constexpr Color kLetterCollected{1.0f, 0.85f, 0.1f, 1.0f};
constexpr Color kLetterDue{0.0f, 40.0f / 255.0f, 70.0f / 255.0f, 1.0f};
constexpr float kLetterStep = 34.0f;  // reference units between letter centres

int AddCapped(int total, int add, int cap) {
    // The sum is taken in 64 bits so it cannot overflow before the cap applies: 9998 + 5 with a
    // cap of 9999 gives 9999. A total already above the cap is lowered to it.
    const long long sum = static_cast<long long>(total) + add;
    return static_cast<int>(std::min<long long>(sum, cap));
}

int AddSaturating(int total, int add) {
    const long long sum = static_cast<long long>(total) + add;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

// A copy of the letter template's widget beside it under the same parent.
GameObject* CopyLetter(GameObject& content, const ui::Text& letter, int index) {
    auto* parent = WidgetOf<ui::Widget>(&content);
    if (!parent) return nullptr;
    // Content, colour and position are left for UpdateValueChallenge, which sets them for every
    // letter.
    auto& copy = parent->Add<ui::Text>("Letter" + std::to_string(index));
    copy.anchorMin = letter.anchorMin;
    copy.anchorMax = letter.anchorMax;
    copy.pivot = letter.pivot;
    copy.size = letter.size;
    copy.style = letter.style;
    copy.autoSize = letter.autoSize;
    copy.minFontSize = letter.minFontSize;
    return &MirrorWidgets(content.GetWorld(), copy, &content);
}

}  // namespace

void ModulesGoals::ResetMissions() {
    if (M::dataMissionsUse.empty()) return;
    // Progress restarts before the record is parsed, so a rejected record also leaves it at 0.
    M::runItemMissions = 0;
    const auto record = protocol::ParseMissionRecord(M::dataMissionsUse, int(M::listMissions.size()));
    if (!record) {
        LogWarn("the held mission cannot be laid on this track; it counts nothing");
        M::indexItemMissions = M::totalItemMissions = M::indexBonusMissions = M::totalBonusMissions = 0;
        return;
    }
    M::indexItemMissions = record->itemKind;
    M::totalItemMissions = record->itemCount;
    M::indexBonusMissions = record->rewardKind;
    M::totalBonusMissions = record->rewardAmount;
}

void ModulesGoals::ResetChallenge() {
    if (M::dataChallengeUse.empty()) return;
    // Cleared before parsing, so a rejected record leaves no letters and UpdateValueChallenge
    // hides the template.
    M::listTextRequire.clear();
    M::listTextColect.clear();
    const auto record = protocol::ParseChallengeRecord(M::dataChallengeUse, ChallengeLetters());
    if (!record) {
        LogWarn("the held challenge cannot be laid on this track; it counts nothing");
        M::indexBonusChallenge = M::totalBonusChallenge = 0;
        return;
    }
    M::listTextRequire = record->letters;
    M::indexBonusChallenge = record->rewardKind;
    // Drawn again at every reload: the amount may change from run to run.
    M::totalBonusChallenge = RandomRange(record->rewardMin, record->rewardMax);
}

void ModulesGoals::UpdateValueMissions() {
    GameObject* panel = M::panelMissions.Get();
    if (!panel) return;
    const int index = M::indexItemMissions;
    if (auto* icon = ChildWidget<ui::Image>(panel, "IconMissions"))
        icon->sprite = index >= 0 && std::size_t(index) < M::listMissions.size() ? M::listMissions[std::size_t(index)].icon : "";
    // The text sits inside an object of the same name, so the outer one is found first and the
    // search starts again below it.
    GameObject* box = M::GetChildObject(panel, "TextMissions");
    if (auto* text = ChildWidget<ui::Text>(box, "TextMissions"))
        text->content = std::to_string(M::runItemMissions) + "/" + std::to_string(M::totalItemMissions);
}

void ModulesGoals::UpdateValueChallenge() {
    GameObject* content = M::GetChildObject(M::panelChallenge.Get(), "Content");
    GameObject* templateObject = M::GetChildObject(content, "Text");
    auto* letterTemplate = WidgetOf<ui::Text>(templateObject);
    // content needs no check of its own: the template is looked up inside it, so finding one
    // proves it exists.
    if (!letterTemplate) return;
    for (const ObjectRef& child : content->Children())
        if (GameObject* c = child.Get(); c && c->Name() != "Text") c->GetWorld().Destroy(c);
    const auto& letters = M::listTextRequire;
    const std::size_t collected = M::listTextColect.size();
    // With no letters the template is hidden instead of destroyed, since the next update needs it
    // to copy from.
    templateObject->SetActive(!letters.empty());
    // The letters sit in one row, centred in the panel.
    const float first = -0.5f * kLetterStep * float(letters.size() > 0 ? letters.size() - 1 : 0);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // The template itself shows letter 0, so a word of four letters needs three copies.
        GameObject* object = i == 0 ? templateObject : CopyLetter(*content, *letterTemplate, int(i));
        auto* text = WidgetOf<ui::Text>(object);
        if (!text) continue;
        text->content = letters[i];
        // Letters are marked by count from the left, not by comparing them: with two collected,
        // the first two light up.
        text->style.color = i < collected ? kLetterCollected : kLetterDue;
        // Three letters sit at -34, 0 and 34; four at -51, -17, 17 and 51.
        text->position = {first + kLetterStep * float(i), letterTemplate->position.y};
    }
}

void ModulesGoals::RewardKeysSkis() {
    if (M::itemBonusViewAds == "Skis") {
        const int add = RandomRange(RoundToInt(M::numberSkisBonus.x), RoundToInt(M::numberSkisBonus.y));
        // Skis stop at maxHoverboard, while keys below are limited only by int's range.
        M::totalSkis = AddCapped(M::totalSkis, add, M::maxHoverboard);
        M::SaveSkis();
    } else if (M::itemBonusViewAds == "Key") {
        const int add = RandomRange(RoundToInt(M::numberKeyBonus.x), RoundToInt(M::numberKeyBonus.y));
        M::totalKey = AddSaturating(M::totalKey, add);
        M::SaveKey();
    }
}

std::string ModulesGoals::ChallengeLetters() {
    std::string letters;
    // size() counts bytes, so an entry of several characters, or one letter encoded in several
    // bytes, is left out: "A", "BC", "D" give "AD".
    for (const ListChallengeClass& c : M::listChallenge)
        if (c.value.size() == 1) letters += c.value;
    return letters;
}

}  // namespace lw
