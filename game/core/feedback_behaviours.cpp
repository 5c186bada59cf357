// The animation-called helpers of dialogs and banners.
#include "game/core/feedback_behaviours.h"

#include "game/core/modules.h"

namespace lw {

// Awake binds the box's hide and sound methods by name for callers that know only the name, while
// the banner's sound follows from OnEnable.
void DeactiveMessageBox::Awake() {
    BindMethod("DeactiveBox", [this] { DeactiveBox(); });
    BindMethod("PlayAudioShow", [this] { PlayAudioShow(); });
}

// Only hides the object, so it can be shown again.
void DeactiveMessageBox::DeactiveBox() { Object().SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }

}  // namespace lw
