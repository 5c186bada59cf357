// Shared set-up of the feedback tests: a world with an interface root, the
// game's animations loaded once, and frames stepped at a fixed delta.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene_anim/scene_anim.h"
#include "engine/ui/ui.h"

namespace lw::test {

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("LANEWAY_SOURCE_DIR");
    return dir ? dir : ".";
}

inline void LoadGameAnimations() {
    static const bool loaded = [] {
        const auto errors = SharedAnimations().LoadFolder(SourceDir() / "content" / "anim");
        EXPECT_TRUE(errors.empty()) << errors.front();
        return true;
    }();
    (void)loaded;
}

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override { LoadGameAnimations(); }
    // Interface first, so the world's objects go before their widgets.
    ui::Ui ui;
    World world;

    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) world.Step(dt);
    }
};

}  // namespace lw::test
