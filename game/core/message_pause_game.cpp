// Pause, resume through the countdown, and quitting the run from the pause.
#include "game/core/message_pause_game.h"

#include <string>

#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "engine/ui_anim/ui_anim.h"
#include "engine/input/input.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/widget_template.h"

namespace lw {
namespace {

using M = Modules;

// Pausing sets the clock's time scale to 0, and both ways out set it back to 1: quitting at once,
// resuming after a countdown. ButtonCloseClick activates the countdown dialog and hands it the
// number's template, StartCount copies that template and adds the counter and its animator, and
// UpdateValueCount steps the number down until it restarts the clock and hides the dialog. While
// that dialog is active, both buttons do nothing.
void SetCaption(const ObjectRef& text, const char* key) {
    if (auto* t = WidgetOf<ui::Text>(text)) {
        t->content = Localised(key);
        t->style.fontId = LanguageFontId(false);
    }
}

void OnClick(GameObject& dialog, const char* button, std::function<void()> handler) {
    if (auto* b = ChildWidget<ui::Button>(&dialog, button)) b->onClick = std::move(handler);
}

}  // namespace

void MessagePauseGame::Awake() {
    // ButtonCloseClick fires TriClose and leaves the box active; hiding it is this method's part,
    // reached by its bound name, so the string must stay as it is.
    BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
    BindMethod("PlayAudioShow", [] { M::PlayAudioClipFree(M::audioShowMessage, false); });
    OnClick(Object(), "ButtonResume", [this] { ButtonCloseClick(); });
    OnClick(Object(), "ButtonHome", [this] { ButtonHomeClick(); });
}

void MessagePauseGame::Update() {
    // If the pause opened in frame 500, a back gesture still reported in frame 500 is skipped, and
    // one in frame 501 resumes.
    if (input && input->HasGesture(Gesture::Back) && GetWorld().GetClock().FrameCount() != openedFrame_) ButtonCloseClick();
}

void MessagePauseGame::ShowMessageBox() {
    openedFrame_ = GetWorld().GetClock().FrameCount();
    UpdateLanguages();
    GetWorld().GetClock().SetTimeScale(0.0);
}

void MessagePauseGame::UpdateLanguages() {
    SetCaption(textSetting, "playSetting");
    SetCaption(textGoHome, "playGoHome");
    SetCaption(textButUpVideo, "menuUpVideo");
}

bool MessagePauseGame::Counting() const {
    const GameObject* count = countTimeResume.Get();
    return count && count->ActiveSelf();
}

void MessagePauseGame::ButtonCloseClick() {
    if (Counting()) return;
    FireUiTrigger(&Object(), "TriClose");
    if (GameObject* count = countTimeResume.Get()) {
        count->SetActive(true);
        if (auto* counter = count->GetBehaviour<MessageTimeCount>()) {
            // StartCount copies the template at once, so it has to be set first.
            counter->effectTimeShow = effectCount;
            counter->StartCount();
        }
    }
    M::PlayAudioClipFree(M::audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
    if (Counting()) return;
    M::PlayAudioClipFree(M::audioButton, false);
    // No countdown follows a quit, so the clock is restarted here, before quitRun leaves the run.
    GetWorld().GetClock().SetTimeScale(1.0);
    Object().SetActive(false);
    M::autoTapPlay = false;
    if (quitRun) quitRun();
}

void MessageTimeCount::StartCount() {
    SetCaption(textStartIn, "playStartIn");
    GameObject* number = CopyWidgetTemplate(effectTimeShow, &Object());
    if (!number) {
        // Without a number nothing would ever restart the clock.
        GetWorld().GetClock().SetTimeScale(1.0);
        Object().SetActive(false);
        return;
    }
    number->SetLocalPosition(pointShow);
    if (auto* widget = WidgetOf<ui::Widget>(number)) widget->position = Vec2(pointShow.x, pointShow.y);
    auto& count = number->AddBehaviour<UpdateCountTime>();
    count.parentMe = ObjectRefOf();
    count.timeBegin = numberBegin;
    number->AddBehaviour<UiAnimator>("countNumber");
}

void UpdateCountTime::Awake() { BindMethod("UpdateValueCount", [this] { UpdateValueCount(); }); }

void UpdateCountTime::Start() { Show(); }

// Counting from 3, the calls show 2, then 1; the third brings the value to 0 and ends the pause.
void UpdateCountTime::UpdateValueCount() {
    timeBegin -= 1;
    Show();
    if (timeBegin >= 1) return;
    GetWorld().GetClock().SetTimeScale(1.0);
    if (GameObject* parent = parentMe.Get()) parent->SetActive(false);
    GetWorld().Destroy(&Object());
}

void UpdateCountTime::Show() {
    if (auto* text = WidgetOf<ui::Text>(&Object())) text->content = std::to_string(timeBegin);
}

}  // namespace lw
