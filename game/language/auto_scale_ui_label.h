// A label whose background grows with its text: a fixed start width plus a
// fixed width per character, the label keeping its margin inside.
#pragma once

#include "engine/ui/widgets.h"

namespace lw {

class AutoScaleUILabel {
public:
    // `myText` is the label, `background` the rectangle behind it.
    AutoScaleUILabel(ui::Text& myText, ui::Widget& background) : myText_(myText), background_(background) {}

    float widthStart = 100.0f;
    float widthPerUnit = 7.0f;
    float deltaWidth = 0.0f;  // background width minus label width, taken at Start

    void Start();
    // Once per frame.
    void Update();

private:
    ui::Text& myText_;
    ui::Widget& background_;
};

// Characters the label shows: code points, without the colour tags of a rich text.
int VisibleCharacterCount(const ui::Text& text);

}  // namespace lw
