// The scene's ports live and die with the scene that made them, so a port
// that captured a scene's parts is never called once that scene is gone.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"

namespace lw {
namespace {

TEST(ScenePorts, EachSceneLoadBringsItsOwnPortsAndDropsTheOldOnes) {
    ResetModules();
    World world;
    int builds = 0;
    int calls = 0;
    world.RegisterScene("Main", [&] {
        return SceneSteps{[&] {
            ScenePorts& ports = OpenScenePorts(world);
            const int build = ++builds;
            ports.resetTrack = [&calls, build] { calls += build; };
        }};
    });
    EXPECT_EQ(CurrentPorts(), nullptr) << "no scene, no ports";
    world.LoadScene("Main");
    world.Step(1.0 / 60.0);
    ScenePorts* first = CurrentPorts();
    ASSERT_NE(first, nullptr);
    first->resetTrack();
    EXPECT_EQ(calls, 1);

    world.LoadScene("Main");
    world.Step(1.0 / 60.0);
    ScenePorts* second = CurrentPorts();
    ASSERT_NE(second, nullptr);
    second->resetTrack();
    EXPECT_EQ(calls, 3) << "the second scene's port, not the first's";

    world.DestroyAll();
    EXPECT_EQ(CurrentPorts(), nullptr) << "the ports went with their scene";
    ResetModules();
}

}  // namespace
}  // namespace lw
