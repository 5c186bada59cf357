// A world with physics and a main camera, Modules at their initial values,
// and the track built from given content with its pool filled.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene_physics/scene_physics.h"
#include "game/core/modules.h"
#include "game/track/track_scene.h"

namespace lw::test {

inline std::filesystem::path TrackContentDir() {
    const char* dir = std::getenv("LANEWAY_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : ".") / "content" / "track";
}

// A chunk file body with side walls and nothing else.
inline std::string PlainChunk(const std::string& code, float length = 40.0f, const std::string& extra = "") {
    return "chunk " + code + "\nlength " + std::to_string(int(length)) + "\nsides\n" + extra;
}

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        Modules::gameGuide = "NO";
        world_ = std::make_unique<World>(7);
        physics_ = std::make_unique<ScenePhysics>(*world_);
        camera_ = &world_->Create("MainCamera");
    }

    void TearDown() override {
        physics_.reset();
        world_.reset();
        ResetModules();
    }

    void Build(const TrackContent& content) {
        parts_ = BuildTrack(*world_, content, *camera_);
        while (!parts_.pool->Done()) world_->Step(1.0 / 60.0);
    }

    // Scene texts like "normal A B C" over chunks named by code with `alternatives`.
    void BuildScenes(const std::string& scenes, const std::vector<ChunkTemplate>& chunks) {
        content_ = ParseScenes(scenes, "scenes.txt", chunks);
        Build(content_);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_->Step(1.0 / 60.0);
    }

    TerrainController& Terrain() { return *parts_.terrain; }

    std::unique_ptr<World> world_;
    std::unique_ptr<ScenePhysics> physics_;
    GameObject* camera_ = nullptr;
    TrackParts parts_;
    TrackContent content_;
};

}  // namespace lw::test
