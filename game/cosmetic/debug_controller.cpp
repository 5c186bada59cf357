// Frame-rate lines and the trim.
#include "game/cosmetic/debug_controller.h"

#include <sstream>

#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"

namespace lw {
namespace {

// Shows a smoothed frame rate in a text widget, or only trims that text. Awake shares the text
// object through Modules and binds both method names, Start puts one of them on a repeating timer,
// and Update keeps the average that ShowFPS inverts.
ui::Text* TextOf(const ObjectRef& ref) { return WidgetOf<ui::Text>(ref.Get()); }

}  // namespace

void DebugController::Awake() {
    BindMethod("ShowFPS", [this] { ShowFPS(); });
    BindMethod("ClearText", [this] { ClearText(); });
    Modules::textDebug = textDebug;
}

void DebugController::Start() {
    // checkFPS is read only here, so changing it later does not switch the timer.
    if (checkFPS) InvokeRepeating("ShowFPS", 1.0, 1.0);
    else InvokeRepeating("ClearText", 3.0, 3.0);
}

void DebugController::Update() {
    const float frame = GetWorld().GetClock().UnscaledDeltaTime();
    if (frame <= 0.0f) return;
    // The first frame is taken whole, later ones move the average by a tenth: 0.020 then 0.030
    // gives 0.021.
    smoothedFrame_ = smoothedFrame_ <= 0.0f ? frame : smoothedFrame_ + (frame - smoothedFrame_) * 0.1f;
}

std::string DebugController::KeepLastLines(const std::string& text, int keep) {
    // Walks back one newline per kept line: "a\nb\nc" with keep 2 cuts at index 3, then 1, and
    // returns "b\nc".
    std::size_t cut = text.size();
    for (int lines = 0; lines < keep; ++lines) {
        // Without this, cut - 1 would wrap round and the search would start from the end again.
        if (cut == 0) return text;
        cut = text.rfind('\n', cut - 1);
        if (cut == std::string::npos) return text;
    }
    return text.substr(cut + 1);
}

void DebugController::ShowFPS() {
    ui::Text* text = TextOf(textDebug);
    if (!text || smoothedFrame_ <= 0.0f) return;
    std::ostringstream line;
    line << "\nFPS:" << 1.0f / smoothedFrame_;
    text->content = KeepLastLines(text->content + line.str(), kMaxLines);
}

void DebugController::ClearText() {
    if (ui::Text* text = TextOf(textDebug)) text->content = KeepLastLines(text->content, kClearKeep);
}

}  // namespace lw
