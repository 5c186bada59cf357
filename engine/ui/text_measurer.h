// How the interface learns the size of a text without knowing the text
// engine: the real measurer is connected by the application.
#pragma once

#include <string_view>

#include "engine/base/math.h"

namespace lw::ui {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height of `text` at `size` (same unit as the result); lines
    // break at `wrapWidth` when it is > 0. With `rich`, markup tags take no room.
    virtual Vec2 Measure(std::string_view text, int fontId, float size, float wrapWidth, bool rich) const = 0;
};

// Monospaced estimate for headless runs and tests: every code point is half
// the size wide, lines are 1.2 sizes tall, wrapping breaks anywhere.
class FallbackTextMeasurer final : public TextMeasurer {
public:
    Vec2 Measure(std::string_view text, int fontId, float size, float wrapWidth, bool rich) const override;
};

}  // namespace lw::ui
