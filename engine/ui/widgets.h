// The widget kinds: text, image, button, slider, text input and scroll list
// (a plain Widget is the panel).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/widget.h"

namespace lw::ui {

struct TextStyle {
    int fontId = 0;
    float fontSize = 24.0f;  // reference units
    Color color{1.0f};
    TextAlign align;
    bool wrap = false;
    bool rich = false;
};

class Text : public Widget {
public:
    using Widget::Widget;
    WidgetKind Kind() const override { return WidgetKind::Text; }

    std::string content;
    TextStyle style;
    std::optional<Gradient> gradient;
    // Shrinks the size, in whole reference units, until the text fits its
    // rect, never below `minFontSize`.
    bool autoSize = false;
    float minFontSize = 10.0f;

    // The size after auto-sizing, as of the last layout.
    float ResolvedFontSize() const { return resolvedSize_; }
    // An auto-sized text that overflowed its rect even at minFontSize, as of the last layout.
    bool Overflows() const { return overflows_; }

protected:
    void Resolve(const LayoutContext& context) override;
    void Draw(DrawList& out, float alpha) const override;

private:
    struct FitKey {
        int fontId = 0;
        float fontSize = 0, minFontSize = 0, width = -1, height = -1;
        bool wrap = false, rich = false;
        bool operator==(const FitKey&) const = default;
    };
    // Measuring is costly, so a fit is redone only on change; the content is
    // kept apart so that checking for one copies nothing.
    FitKey fitted_;
    std::string fittedContent_;
    float resolvedSize_ = 0.0f;
    bool overflows_ = false;
};

class Image : public Widget {
public:
    using Widget::Widget;
    WidgetKind Kind() const override { return WidgetKind::Image; }

    std::string sprite;  // empty: plain colour
    Color color{1.0f};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    // With a known sprite shape (width / height), draws it as large as fits
    // inside the rect, centred; touches still use the whole rect.
    bool preserveAspect = false;
    float spriteAspect = 0.0f;
    // Corner size in reference units for sprites painted to be sliced
    // (rounded panels): the corners keep their shape however large the rect.
    float slice = 0.0f;

protected:
    void Draw(DrawList& out, float alpha) const override;
    void DrawImage(DrawList& out, float alpha, const Color& tint) const;
};

// Clicks on release inside after a press inside; the label is a child Text.
class Button : public Image {
public:
    using Image::Image;
    WidgetKind Kind() const override { return WidgetKind::Button; }

    std::function<void()> onClick;
    std::function<void()> onPress;
    std::function<void()> onRelease;  // also when a scroll list takes the touch
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 1.0f;

    // Held down with the finger still over it.
    bool IsPressed() const { return held_ && inside_; }
    // Clicks so far, so that a release can be told from a click.
    std::uint64_t Clicks() const { return clicks_; }

    bool TakesTouches() const override { return true; }
    void PointerDown(Vec2 p, Notifications& out) override;
    void PointerMove(Vec2 p, Notifications& out) override;
    void PointerUp(Vec2 p, Notifications& out) override;
    void PointerCancel(Notifications& out) override;

protected:
    void Draw(DrawList& out, float alpha) const override;
    Vec2 LayoutScale() const override;

private:
    std::uint64_t clicks_ = 0;
    bool held_ = false;
    bool inside_ = false;
};

// A horizontal bar: the background is this image, `fillSprite` is drawn
// filled to the value and `handleSprite` centred on it, each only when set.
class Slider : public Image {
public:
    using Image::Image;
    WidgetKind Kind() const override { return WidgetKind::Slider; }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    std::string fillSprite;
    Color fillColor{1.0f};
    std::string handleSprite;
    Color handleColor{1.0f};
    Vec2 handleSize{0.0f};  // reference units; zero: a square as tall as the bar

    // Called after every change of the value, by a drag or by SetValue.
    std::function<void(float)> onValueChanged;

    float Value() const { return value_; }
    float NormalizedValue() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    bool TakesTouches() const override { return true; }
    void PointerDown(Vec2 p, Notifications& out) override;
    void PointerMove(Vec2 p, Notifications& out) override;

protected:
    void Draw(DrawList& out, float alpha) const override;

private:
    float Clamped(float v) const;
    void DragTo(Vec2 p, Notifications& out);
    float value_ = 0.0f;
};

// A single-line field; typed text is never markup. Focus comes from the Ui.
class TextInput : public Image {
public:
    using Image::Image;
    WidgetKind Kind() const override { return WidgetKind::TextInput; }

    std::string text;
    std::string placeholder;
    TextStyle style;
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1.0f};
    std::size_t maxLength = 0;  // code points; 0: no limit

    std::function<void(const std::string&)> onChanged;
    std::function<void(const std::string&)> onSubmit;

    bool Focused() const { return focused_; }
    // Applies one frame of typing; true when it asked to submit.
    bool ApplyEdits(const std::vector<TextEdit>& edits, Notifications& out);

    bool TakesTouches() const override { return true; }

protected:
    void Draw(DrawList& out, float alpha) const override;

private:
    friend class Ui;
    bool focused_ = false;
};

// Children anchor to a content rect `contentSize` long along the scroll
// axis, which dragging moves; they are clipped to the list's rect.
class ScrollList : public Widget {
public:
    using Widget::Widget;
    WidgetKind Kind() const override { return WidgetKind::ScrollList; }

    bool vertical = true;
    float contentSize = 0.0f;  // reference units

    // Reference units from the start (top, or left when horizontal); kept
    // within 0..MaxScroll() by every layout.
    float ScrollPosition() const { return scroll_; }
    void SetScrollPosition(float position);
    float MaxScroll() const;

    bool TakesTouches() const override { return true; }
    void PointerDown(Vec2 p, Notifications& out) override;
    void PointerMove(Vec2 p, Notifications& out) override;

protected:
    void Resolve(const LayoutContext& context) override;
    Rect ChildArea() const override;
    bool ClipsChildren() const override { return true; }

private:
    float scroll_ = 0.0f;
    Vec2 dragStart_{0.0f};
    float dragStartScroll_ = 0.0f;
};

}  // namespace lw::ui
