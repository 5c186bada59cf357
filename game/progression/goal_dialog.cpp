// The goal dialogs' steps: fetch, show, take, give up and close.
#include "game/progression/goal_dialog.h"

#include "engine/input/input.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "game/core/modules.h"
#include "game/language/all_languages.h"
#include "protocol/offer_record.h"
#include "protocol/score_fields.h"

namespace lw {
namespace {

using M = Modules;

// Drives a goal dialog through the stored texts and flags that its GoalKind points to.
// StartShowMessage shows the held record or starts a fetch; a routine waits for the request and
// passes it to Fetched, which shows the record or the no-offer text, or drops an answer that no
// longer matters. The button then takes the offer or gives the held goal up, and whether the held
// text is empty tells the two apart. The classes at the end supply how a record is checked, stored
// and shown.
void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

bool IsShown(const ObjectRef& ref) {
    const GameObject* o = ref.Get();
    return o && o->ActiveInHierarchy();
}

void SetText(const ObjectRef& ref, const std::string& value, bool fontB = false) {
    if (auto* text = WidgetOf<ui::Text>(ref)) {
        text->content = value;
        text->style.fontId = fontB ? AllLanguages::FontB(M::indexLanguage) : AllLanguages::FontA(M::indexLanguage);
    }
}

void SetSprite(const ObjectRef& ref, const std::string& sprite) {
    if (auto* image = WidgetOf<ui::Image>(ref)) image->sprite = sprite;
}

std::string BonusIcon(int kind) {
    // A kind outside the list gives an empty sprite name instead of reading past its end.
    return kind >= 0 && std::size_t(kind) < M::listIconBonus.size() ? M::listIconBonus[std::size_t(kind)] : "";
}

void FireTrigger(const ObjectRef& ref, const char* trigger) {
    if (GameObject* o = ref.Get())
        if (auto* animator = o->GetBehaviour<UiAnimator>()) animator->SetTrigger(trigger);
}

std::string WithoutLineEnd(std::string_view body) {
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    // "a\r\n" and "a" give the same text, which the comparison with the completed goal in Fetched
    // relies on.
    return std::string(body);
}

}  // namespace

const char* GoalDialogStateName(GoalDialogState state) {
    switch (state) {
        case GoalDialogState::fetching: return "fetching";
        case GoalDialogState::noOffer: return "noOffer";
        case GoalDialogState::offer: return "offer";
        case GoalDialogState::held: return "held";
    }
    return "";
}

void GoalDialog::Update() {
    if (input && IsShown(messageBox) && input->HasGesture(Gesture::Back)) ButtonCloseClick();
}

void GoalDialog::StartShowMessage(bool updateLanguages) {
    if (updateLanguages) UpdateLanguage();
    // Starts from the empty view, so no older offer is on show or can be taken while a fetch runs.
    // A held goal replaces that view below.
    HandleFailLoad();
    if (kind_.held->empty()) {
        StartFetch();
        return;
    }
    *kind_.autoTake = false;
    // autoTake is off by now, so if this goal is given up later, the next offer waits for Apply.
    ShowContent(*kind_.held);
    ShowButton(true);
    kind_.reset();
}

void GoalDialog::UpdateLanguage() {
    SetText(textTitle, AllLanguages::Text(kind_.titleKey));
    SetText(textInfo, AllLanguages::Text(kind_.infoKey), true);
    SetText(textNote, AllLanguages::Text(kind_.noteKey), true);
    SetText(textNoContent, AllLanguages::Text(kind_.noContentKey));
    SetText(textApplyCancel, AllLanguages::Text(kind_.held->empty() ? "menuApply" : "menuCancel"));
}

void GoalDialog::Open() {
    UpdateLanguage();
    SetShown(messageBox, true);
    FireTrigger(messageBox, "TriOpen");
}

void GoalDialog::ButtonApplyCancelClick() {
    M::PlayAudioClipFree(M::audioButton, false);
    // The held state decides, never the button's label.
    if (!kind_.held->empty()) {
        // The abandoned goal stays on show, and Apply takes it again until
        // the service's current offer arrives.
        *kind_.offered = *kind_.held;
        // The copy above must come first: once held is cleared, nothing is left to put back on
        // offer.
        kind_.held->clear();
        kind_.save();
        ShowButton(false);
        // The new fetch has a higher number, so an earlier answer still on its way is ignored.
        StartFetch();
        return;
    }
    // With nothing to take, the button works as a close button.
    if (!offerShown_ || kind_.offered->empty()) {
        ButtonCloseClick();
        return;
    }
    TakeOffer();
}

void GoalDialog::ButtonCloseClick() {
    kind_.save();
    M::PlayAudioClipFree(M::audioButton, false);
    FireTrigger(messageBox, "TriClose");
}

void GoalDialog::HandleFailLoad() {
    // The offered text is left as it was; this flag is what keeps the button from taking it.
    offerShown_ = false;
    ShowButton(false);
    SetShown(textNoContent, true);
    SetShown(parentContent, false);
}

void GoalDialog::TakeOffer() {
    // GetNewMissions and GetNewChallenge come here without the button's check. An empty record
    // would read as no goal held.
    if (kind_.offered->empty()) return;
    ShowButton(true);
    *kind_.held = *kind_.offered;
    kind_.save();
    kind_.reset();
    *kind_.autoTake = false;
}

GoalDialogState GoalDialog::State() const {
    // Held is tested first because the old offer can be taken while the fetch after a Cancel still
    // runs; the state is then held, not fetching.
    if (!kind_.held->empty()) return GoalDialogState::held;
    if (fetching_) return GoalDialogState::fetching;
    return offerShown_ ? GoalDialogState::offer : GoalDialogState::noOffer;
}

void GoalDialog::StartFetch() {
    // The routine keeps its own copy of the number. If fetches 3 and 4 overlap, the answer to 3 no
    // longer equals fetchNumber_ and is dropped.
    const int number = ++fetchNumber_;
    fetching_ = true;
    HttpHandle request = http_.PostForm(*kind_.link, {{std::string(protocol::field::table), std::string(kind_.table)}});
    // True asks to be called again on the next frame, false ends the routine. The request is
    // captured by value because this function returns before the answer is there.
    StartRoutine([this, number, request] {
        if (!request->done) return true;
        Fetched(number, *request);
        return false;
    });
}

void GoalDialog::Fetched(int number, const HttpRequest& request) {
    // An older fetch (one started before a Cancel, say) lands too late.
    if (number != fetchNumber_) return;
    fetching_ = false;
    // A goal was taken while the fetch ran. The fetch still counts as finished, but the view stays
    // with the held goal.
    if (!kind_.held->empty()) return;
    // A failed request is read as an empty body, so errors, a missing list and unusable records
    // share one way out.
    const std::string_view body = request.error.empty() ? std::string_view(request.text) : std::string_view();
    if (body.empty() || body == protocol::kNoList || !Accepts(body)) {
        HandleFailLoad();
        return;
    }
    const std::string record = RecordText(body);
    // Today's completed goal is not offered again before a new day.
    if (!*kind_.newDay && record == *kind_.completed) {
        HandleFailLoad();
        return;
    }
    *kind_.offered = record;
    ShowContent(record);
    ShowButton(false);
    // Comes last: it needs the offered text filled in, and it turns the button just set to Apply
    // into Cancel.
    if (*kind_.autoTake) TakeOffer();
}

void GoalDialog::ShowButton(bool cancel) {
    SetText(textApplyCancel, AllLanguages::Text(cancel ? "menuCancel" : "menuApply"));
    if (auto* image = WidgetOf<ui::Image>(imageButApplyCancel)) image->color = cancel ? colorCancel : colorApply;
}

void GoalDialog::ShowContent(const std::string& record) {
    offerShown_ = true;
    SetShown(textNoContent, false);
    SetShown(parentContent, true);
    SetValueContent(record);
}

// The values follow the order of GoalKind's fields. The pointers lead straight into Modules, so
// what the dialog changes is seen there at once, with no copy to keep in step.
MissionsController::MissionsController(HttpClient& http)
    : GoalDialog(http, {&M::dataMissionsUse, &M::dataMissionsNew, &M::dataMissionsOld, &M::newMissions,
                        &M::autoGetMissions, &M::SaveDataMissions, &M::ResetMissions, &M::linkGetMissions,
                        protocol::kMissionsTable, "menuMissions", "menuTitleMissions", "menuNoteMissions",
                        "menuNoMissions"}) {}

void MissionsController::SetValueContent(const std::string& record) {
    const auto mission = protocol::ParseMissionRecord(record, int(M::listMissions.size()));
    // StartShowMessage shows a held record without asking Accepts, so it can still fail to parse
    // here; the widgets then keep their earlier content.
    if (!mission) return;
    SetSprite(iconRequire, M::listMissions[std::size_t(mission->itemKind)].icon);
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    SetText(numRequire, "x" + std::to_string(mission->itemCount));
    SetSprite(iconResult, BonusIcon(mission->rewardKind));
    SetText(numResult, "x" + std::to_string(mission->rewardAmount));
#pragma GCC diagnostic pop
}

bool MissionsController::Accepts(std::string_view body) const {
    // Uses the same parser and list size as SetValueContent, so a body let through here can also
    // be shown.
    return protocol::ParseMissionRecord(body, int(M::listMissions.size())).has_value();
}

std::string MissionsController::RecordText(std::string_view body) const { return WithoutLineEnd(body); }

ChallengeController::ChallengeController(HttpClient& http)
    : GoalDialog(http, {&M::dataChallengeUse, &M::dataChallengeNew, &M::dataChallengeOld, &M::newChallenge,
                        &M::autoGetChallenge, &M::SaveDataChallenge, &M::ResetChallenge, &M::linkGetChallenge,
                        protocol::kChallengeTable, "menuChallenge", "menuTitleChallenge", "menuNoteChallenge",
                        "menuNoChallenge"}) {}

void ChallengeController::SetValueContent(const std::string& record) {
    const auto challenge = protocol::ParseChallengeRecord(record, M::ChallengeLetters());
    if (!challenge) return;
    std::string word;
    // The letters are separate strings because one may take several bytes; joined in order they
    // give the word.
    for (const std::string& letter : challenge->letters) word += letter;
    SetText(textValueText, word);
    SetSprite(iconResult, BonusIcon(challenge->rewardKind));
}

bool ChallengeController::Accepts(std::string_view body) const {
    return protocol::ParseChallengeRecord(body, M::ChallengeLetters()).has_value();
}

std::string ChallengeController::RecordText(std::string_view body) const { return WithoutLineEnd(body); }

}  // namespace lw
