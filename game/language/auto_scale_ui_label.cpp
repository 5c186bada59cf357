// Sizing by character count keeps the label independent of the text engine;
// counting code points (not bytes) keeps it fair to non-Latin scripts.
#include "game/language/auto_scale_ui_label.h"

#include <string>

#include "engine/base/utf8.h"

namespace lw {
namespace {

std::string WithoutColorTags(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const bool tag = text.compare(i, 7, "<color=") == 0 || text.compare(i, 8, "</color>") == 0;
        const std::size_t end = tag ? text.find('>', i) : std::string::npos;
        if (end != std::string::npos) {
            i = end + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

int VisibleCharacterCount(const ui::Text& text) {
    const std::string shown = text.style.rich ? WithoutColorTags(text.content) : text.content;
    return static_cast<int>(CountCodePoints(shown));
}

void AutoScaleUILabel::Start() { deltaWidth = background_.size.x - myText_.size.x; }

void AutoScaleUILabel::Update() {
    background_.size = Vec2(widthStart + static_cast<float>(VisibleCharacterCount(myText_)) * widthPerUnit,
                            background_.size.y);
    myText_.size = Vec2(background_.size.x - deltaWidth, background_.size.y);
}

}  // namespace lw
