// Sizing by character count keeps the label independent of the text engine;
// counting code points (not bytes), and the wide East Asian ones twice, keeps
// it fair to non-Latin scripts.
#include "game/language/auto_scale_ui_label.h"

#include <string>
#include <vector>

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

// Han, kana and hangul are drawn about a full em wide, twice a Latin capital.
bool IsWideCharacter(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace

int LabelWidthUnits(const ui::Text& text) {
    const std::string shown = text.style.rich ? WithoutColorTags(text.content) : text.content;
    int units = 0;
    for (const char32_t cp : DecodeUtf8(shown)) units += IsWideCharacter(cp) ? 2 : 1;
    return units;
}

void AutoScaleUILabel::Start() { deltaWidth = background_.size.x - myText_.size.x; }

void AutoScaleUILabel::Update() {
    background_.size = Vec2(widthStart + static_cast<float>(LabelWidthUnits(myText_)) * widthPerUnit,
                            background_.size.y);
    myText_.size = Vec2(background_.size.x - deltaWidth, background_.size.y);
}

void AutoScaleRow::Start() { lineHeight_ = row_.size.y; }

void AutoScaleRow::LateUpdate() {
    std::vector<std::vector<ui::Widget*>> lines(1);
    float used = 0.0f;
    for (const auto& child : row_.Children()) {
        if (!child->active) continue;
        if (!lines.back().empty() && used + gap + child->size.x > row_.size.x) {
            lines.emplace_back();
            used = 0.0f;
        }
        used += (lines.back().empty() ? 0.0f : gap) + child->size.x;
        lines.back().push_back(child.get());
    }
    lines_ = static_cast<int>(lines.size());
    row_.size.y = lineHeight_ * static_cast<float>(lines_) + gap * static_cast<float>(lines_ - 1);
    // The first line on top, as it reads.
    for (int i = 0; i < lines_; ++i) {
        float width = 0.0f;
        for (const ui::Widget* w : lines[i]) width += w->size.x;
        width += gap * static_cast<float>(lines[i].size() - 1);
        float x = (row_.size.x - width) * 0.5f;
        const float y = -static_cast<float>(i) * (lineHeight_ + gap) - lineHeight_ * 0.5f;
        for (ui::Widget* w : lines[i]) {
            w->anchorMin = w->anchorMax = Vec2(0.0f, 1.0f);
            w->pivot = Vec2(0.0f, 0.5f);
            w->position = Vec2(x, y);
            x += w->size.x + gap;
        }
    }
}

}  // namespace lw
