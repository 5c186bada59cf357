// The SDL platform's translation of SDL events: bottom-left window pixels,
// the mouse as touch 0, fingers from 1, stick y upward, F11 kept as a key.
// Needs a display (the CI runs it under Xvfb); skipped without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/platform.h"

namespace lw {
namespace {

using Type = PlatformEvent::Type;

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run";
        platform_ = CreateSdlPlatform();
        PlatformEvent e;
        while (platform_->PollEvent(e)) {}  // window-opening noise
    }
    void TearDown() override {
        platform_.reset();
    }

    // The pushed event's translation; window events the X server sends
    // meanwhile (focus, exposure) are skipped.
    std::optional<PlatformEvent> Translate(SDL_Event e) {
        SDL_PushEvent(&e);
        std::optional<PlatformEvent> found;
        PlatformEvent out;
        while (platform_->PollEvent(out)) {
            const bool windowNoise = out.type == Type::FocusGained || out.type == Type::FocusLost || out.type == Type::Resized;
            if (!windowNoise && !found) found = out;
        }
        return found;
    }

    SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }

    std::unique_ptr<Platform> platform_;
};

TEST_F(SdlPlatformTest, MouseIsTouchZeroWithYUpward) {
    EXPECT_FALSE(Translate(Mouse(SDL_MOUSEMOTION, 5, 5))) << "moving without a press is no touch";
    const auto down = Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, Type::TouchDown);
    EXPECT_EQ(down->id, 0);
    EXPECT_FLOAT_EQ(down->x, 10.5f);
    EXPECT_FLOAT_EQ(down->y, 799.5f) << "the top pixel row is near y = 800";
    const auto move = Translate(Mouse(SDL_MOUSEMOTION, 10, 799));
    ASSERT_TRUE(move);
    EXPECT_EQ(move->type, Type::TouchMove);
    EXPECT_FLOAT_EQ(move->y, 0.5f);
    const auto up = Translate(Mouse(SDL_MOUSEBUTTONUP, 10, 799));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, Type::TouchUp);
}

TEST_F(SdlPlatformTest, FingersGetTheirOwnIds) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 777;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    const auto down = Translate(e);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->id, 1);
    EXPECT_FLOAT_EQ(down->x, 240.0f);
    EXPECT_FLOAT_EQ(down->y, 600.0f);
    e.type = SDL_FINGERUP;
    ASSERT_TRUE(Translate(e));
    e.type = SDL_FINGERMOTION;
    EXPECT_FALSE(Translate(e)) << "a lifted finger no longer moves";
}

TEST_F(SdlPlatformTest, KeysAndStick) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    const auto back = Translate(key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, Key::Escape) << "the device back key reads as Escape";
    key.key.keysym.sym = SDLK_q;
    EXPECT_FALSE(Translate(key)) << "keys the game does not use are dropped";
    // The runtime toggles fullscreen on F11; a second toggle here would undo it.
    key.key.keysym.sym = SDLK_F11;
    const auto f11 = Translate(key);
    ASSERT_TRUE(f11);
    EXPECT_EQ(f11->key, Key::F11);
    EXPECT_FALSE(platform_->IsFullscreen()) << "translating F11 must leave the window as it is";

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32768;  // pushed fully up
    const auto stick = Translate(axis);
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->type, Type::GamepadStick);
    EXPECT_FLOAT_EQ(stick->y, 1.0f);
    axis.caxis.value = -3000;  // drift inside the dead zone reads as centred
    const auto centred = Translate(axis);
    ASSERT_TRUE(centred);
    EXPECT_FLOAT_EQ(centred->y, 0.0f);
    EXPECT_FALSE(Translate(axis)) << "no repeat while nothing changes";
}

}  // namespace
}  // namespace lw
