// A Ui with an Input and helpers that touch it frame by frame, the way the
// game loop does.
#pragma once

#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace lw::ui {

class UiFixture : public ::testing::Test {
protected:
    // Delivers one frame of input; touch positions are in window pixels.
    void Frame() {
        input.NewFrame();
        ui.Update(input);
    }
    void Touch(PlatformEvent::Type type, Vec2 window, int id = 0) {
        PlatformEvent e;
        e.type = type;
        e.id = id;
        e.x = window.x;
        e.y = window.y;
        input.Queue(e);
        Frame();
    }
    void Down(Vec2 reference, int id = 0) { Touch(PlatformEvent::Type::TouchDown, ui.ReferenceToWindow(reference), id); }
    void MoveTo(Vec2 reference, int id = 0) { Touch(PlatformEvent::Type::TouchMove, ui.ReferenceToWindow(reference), id); }
    void Up(Vec2 reference, int id = 0) { Touch(PlatformEvent::Type::TouchUp, ui.ReferenceToWindow(reference), id); }
    void Tap(Vec2 reference) {
        Down(reference);
        Up(reference);
        Frame();
    }

    // A button of `size` reference units centred at `centre` of the root.
    Button& AddButton(const std::string& name, Vec2 centre, Vec2 size, int* clicks, Widget* parent = nullptr) {
        Button& b = (parent ? *parent : ui.Root()).Add<Button>(name);
        b.anchorMin = b.anchorMax = Vec2(0.0f);
        b.position = centre;
        b.size = size;
        b.onClick = [clicks] { ++*clicks; };
        return b;
    }

    Ui ui;
    Input input;
};

}  // namespace lw::ui
