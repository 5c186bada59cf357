// The missions and challenge dialogs: each fetches the service's current
// offer while no goal of its kind is held, shows it, takes it on Apply (or
// at once, the first time after a start) and gives the held goal up on
// Cancel. Only the latest fetch may change what the dialog shows, and a fetch
// never replaces a held goal.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/http/http.h"

namespace lw {

class Input;

// The Modules fields and texts of one kind of goal.
struct GoalKind {
    std::string* held;       // dataMissionsUse
    std::string* offered;    // dataMissionsNew
    std::string* completed;  // dataMissionsOld
    bool* newDay;            // newMissions
    bool* autoTake;          // autoGetMissions
    void (*save)();
    void (*reset)();
    const std::string* link;
    std::string_view table;
    const char *titleKey, *infoKey, *noteKey, *noContentKey;
};

enum class GoalDialogState { fetching, noOffer, offer, held };
const char* GoalDialogStateName(GoalDialogState state);

class GoalDialog : public Behaviour {
public:
    GoalDialog(HttpClient& http, GoalKind kind) : http_(http), kind_(kind) {}

    ObjectRef messageBox, parentContent, imageButApplyCancel, textApplyCancel;
    ObjectRef textTitle, textInfo, textNote, textNoContent;
    Vec4 colorApply{0.25f, 0.75f, 0.29f, 1.0f};
    Vec4 colorCancel{0.78f, 0.27f, 0.23f, 1.0f};
    float requestTime = 0.1f, maxTime = 10.0f;
    const Input* input = nullptr;  // the back key closes the open dialog

    void Update() override;

    // Refreshes the dialog, fetching an offer when no goal is held.
    void StartShowMessage(bool updateLanguages);
    void UpdateLanguage();
    // Opens the dialog (the menu's button).
    void Open();
    void ButtonApplyCancelClick();
    void ButtonCloseClick();
    void HandleFailLoad();
    // Takes the offer shown.
    void TakeOffer();

    GoalDialogState State() const;
    // Fetches started so far; the one numbered last is the only one applied.
    int FetchNumber() const { return fetchNumber_; }

protected:
    // The stepwise fetch of the current offer, resumed once per frame.
    void StartFetch();
    // Shows a record of this kind.
    virtual void SetValueContent(const std::string& record) = 0;
    // Whether the body is a record of this kind the scene can use.
    virtual bool Accepts(std::string_view body) const = 0;
    // The record as stored: the body without its line end.
    virtual std::string RecordText(std::string_view body) const = 0;

private:
    void Fetched(int number, const HttpRequest& request);
    void ShowButton(bool cancel);
    void ShowContent(const std::string& record);

    HttpClient& http_;
    GoalKind kind_;
    int fetchNumber_ = 0;
    bool fetching_ = false;     // the latest fetch is on its way
    bool offerShown_ = false;   // a record is on show, not "No missions"
};

class MissionsController : public GoalDialog {
public:
    explicit MissionsController(HttpClient& http);
    ObjectRef iconRequire, numRequire, iconResult, numResult;

    void GetNewMissions() { TakeOffer(); }
    void GetValueMissions() { StartFetch(); }

protected:
    void SetValueContent(const std::string& record) override;
    bool Accepts(std::string_view body) const override;
    std::string RecordText(std::string_view body) const override;
};

class ChallengeController : public GoalDialog {
public:
    explicit ChallengeController(HttpClient& http);
    ObjectRef textValueText, iconResult;

    void GetNewChallenge() { TakeOffer(); }
    void GetValueChallenge() { StartFetch(); }

protected:
    void SetValueContent(const std::string& record) override;
    bool Accepts(std::string_view body) const override;
    std::string RecordText(std::string_view body) const override;
};

}  // namespace lw
