// A label whose background grows with its text: a fixed start width plus a
// fixed width per character, the label keeping its margin inside; and a row
// of such buttons that stays whole however long a language's texts are.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

namespace lw {

class AutoScaleUILabel : public Behaviour {
public:
    // `myText` is the label, `background` the rectangle behind it. The label
    // is sized by its `size`, so its anchors must meet (not stretch).
    AutoScaleUILabel(ui::Text& myText, ui::Widget& background) : myText_(myText), background_(background) {}

    float widthStart = 100.0f;
    float widthPerUnit = 7.0f;
    float deltaWidth = 0.0f;  // background width minus label width, taken at Start

    void Start() override;
    void Update() override;

private:
    ui::Text& myText_;
    ui::Widget& background_;
};

// The characters the label shows, without the colour tags of a rich text:
// one unit per code point, two for a wide (Han, kana, hangul) one.
int LabelWidthUnits(const ui::Text& text);

// Lays the active children of `row` left to right, each as wide as it is,
// centred, starting a new line above when the next would not fit; the row
// grows upward to hold its lines. Runs after the labels have grown.
class AutoScaleRow : public Behaviour {
public:
    explicit AutoScaleRow(ui::Widget& row) : row_(row) {}

    float gap = 6.0f;

    void Start() override;
    void LateUpdate() override;
    int Lines() const { return lines_; }

private:
    ui::Widget& row_;
    float lineHeight_ = 0.0f;  // the row's height at Start: one line
    int lines_ = 1;
};

}  // namespace lw
