// Timed callbacks by name on the scaled clock, and stepwise routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace lw {
namespace {

// Steps a world frame by frame to pin down when named timers and routines run. Caller binds names
// to lambdas that append to its list, so a test schedules by name and then reads what was called.
// Delays count scaled time, so the tests turn them into frames of 1/60 s. Routines are resumed
// once a frame until they return false or their object is deactivated.
constexpr double kFrame = 1.0 / 60.0;

struct Caller : Behaviour {
    Caller() {
        BindMethod("Ping", [this] { calls.push_back("Ping@" + std::to_string(GetWorld().GetClock().FrameCount())); });
        BindMethod("Pong", [this] { calls.push_back("Pong"); });
        // Schedules itself from inside its own callback, the case that could loop without end if
        // due timers were drained until none was left.
        BindMethod("Again", [this] {
            calls.push_back("Again");
            Invoke("Again", 0.0);
        });
    }
    std::vector<std::string> calls;
};

struct TimerCase {
    const char* name;
    double scale;
    int frames;
    double delay;
    bool fired;
};

TEST(Timers, InvokeFollowsTimeScale) {
    // Half a second is 30 frames at normal speed, so 29 are too few and 31 leave one spare for
    // rounding. At double speed 16 frames give 16 * 2 / 60 = 0.53 s.
    const TimerCase cases[] = {
        {"before the delay", 1.0, 29, 0.5, false},
        {"at the delay", 1.0, 31, 0.5, true},
        {"paused never fires", 0.0, 600, 0.5, false},
        {"double speed halves it", 2.0, 16, 0.5, true},
        {"zero delay fires next frame", 1.0, 1, 0.0, true},
    };
    for (const auto& c : cases) {
        World world;
        auto& b = world.Create("b").AddBehaviour<Caller>();
        world.Step(kFrame);
        world.GetClock().SetTimeScale(c.scale);
        b.Invoke("Pong", c.delay);
        EXPECT_TRUE(b.IsInvoking("Pong")) << c.name;
        for (int i = 0; i < c.frames; ++i) world.Step(kFrame);
        EXPECT_EQ(!b.calls.empty(), c.fired) << c.name;
        // A one-shot timer stops being pending once it has fired, so the two answers are
        // opposites.
        EXPECT_EQ(b.IsInvoking("Pong"), !c.fired) << c.name;
    }
}

TEST(Timers, CancelOneNameOrAll) {
    World world;
    auto& b = world.Create("b").AddBehaviour<Caller>();
    b.Invoke("Ping", 0.1);
    b.Invoke("Pong", 0.1);
    b.CancelInvoke("Ping");
    EXPECT_FALSE(b.IsInvoking("Ping"));
    // Without a name it asks about any pending timer, and Pong is still waiting.
    EXPECT_TRUE(b.IsInvoking());
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_EQ(b.calls, (std::vector<std::string>{"Pong"}));
    b.InvokeRepeating("Ping", 0.0, 0.1);
    b.Invoke("Pong", 1.0);
    // Must drop the repeating and the one-shot timer alike. The 100 frames that follow last 1.67
    // s, past both, yet the earlier Pong stays the sole call.
    b.CancelInvoke();
    EXPECT_FALSE(b.IsInvoking());
    for (int i = 0; i < 100; ++i) world.Step(kFrame);
    EXPECT_EQ(b.calls.size(), 1u);
}

TEST(Timers, RepeatingKeepsItsRate) {
    World world;
    auto& b = world.Create("b").AddBehaviour<Caller>();
    b.InvokeRepeating("Pong", 0.5, 0.25);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);  // t = 1.0: fired at .5 .75 1.0
    EXPECT_EQ(b.calls.size(), 3u);
}

TEST(Timers, SelfRescheduleWaitsAFrame) {
    World world;
    auto& b = world.Create("b").AddBehaviour<Caller>();
    b.Invoke("Again", 0.0);
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    EXPECT_EQ(b.calls.size(), 5u) << "a zero-delay reschedule must not loop within a frame";
}

TEST(Timers, DestroyedOwnerNeverFires) {
    World world;
    GameObject& o = world.Create("b");
    auto& b = o.AddBehaviour<Caller>();
    b.Invoke("Pong", 0.1);
    world.Destroy(&o);
    // Runs 0.33 s, well past the 0.1 s delay. b dangles once the object is gone, so its list is
    // not read.
    for (int i = 0; i < 20; ++i) world.Step(kFrame);
    SUCCEED();  // reaching here without touching freed memory (ASan) is the check
}

TEST(Routines, ResumeOncePerFrameAndStopOnDeactivate) {
    World world;
    GameObject& o = world.Create("o");
    auto& b = o.AddBehaviour<Caller>();
    int resumed = 0;
    // True asks to be resumed again. The third call returns 3 < 3, false, so two of the five
    // frames no longer reach it.
    b.StartRoutine([&] { return ++resumed < 3; });
    int forever = 0;
    b.StartRoutine([&] {
        ++forever;
        return true;
    });
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    EXPECT_EQ(resumed, 3);
    EXPECT_EQ(forever, 5);
    o.SetActive(false);
    world.Step(kFrame);
    o.SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(forever, 5) << "deactivation ends routines";
}

}  // namespace
}  // namespace lw
