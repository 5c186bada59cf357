// Cost of one physics step and of a query mix on a track-sized world: 300
// colliders, most of them static track boxes moved by their owner each step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/physics.h"

namespace lw {
namespace {

constexpr float kDt = 0.02f;
constexpr int kTerrain = 8;
constexpr int kBarrier = 9;

// Three lanes of floor pieces, barriers and coin triggers, plus a few bodies
// standing on the floor: 300 colliders in all.
struct Track {
    PhysicsWorld world;
    std::vector<std::pair<ColliderId, Pose>> moving;
    float shift = 0.0f;

    Track() {
        for (int lane = -1; lane <= 1; ++lane) {
            const float x = 5.0f * static_cast<float>(lane);
            for (int i = 0; i < 40; ++i) Add({x, -0.5f, 10.0f * static_cast<float>(i)}, {5, 1, 10}, kTerrain, false);
            for (int i = 0; i < 20; ++i)
                Add({x, 1.0f, 7.0f + 20.0f * static_cast<float>(i)}, {4, 2, 1}, kBarrier, false);
            for (int i = 0; i < 39; ++i) Add({x, 1.0f, 3.0f + 10.0f * static_cast<float>(i)}, {1, 1, 1}, 0, true);
        }
        for (int lane = -1; lane <= 1; ++lane) {
            const glm::vec3 start{5.0f * static_cast<float>(lane), 0.5f, 0.0f};
            const BodyId body = world.CreateBody(BodyDesc{.position = start});
            world.SetLockedAxes(body, {false, false, true});
            ColliderDesc desc;
            desc.body = body;
            desc.pose.position = start;
            world.CreateCollider(desc);
        }
    }

    void Add(const glm::vec3& position, const glm::vec3& size, int layer, bool trigger) {
        ColliderDesc desc;
        desc.pose.position = position;
        desc.size = size;
        desc.layer = layer;
        desc.trigger = trigger;
        moving.emplace_back(world.CreateCollider(desc), desc.pose);
    }

    void MoveTrack() {
        shift -= 0.3f;
        if (shift < -200.0f) shift = 0.0f;
        for (auto& [id, pose] : moving) {
            Pose moved = pose;
            moved.position.z += shift;
            world.SetColliderPose(id, moved);
        }
    }
};

void BM_StepTrack(benchmark::State& state) {
    Track track;
    for (auto _ : state) {
        track.MoveTrack();
        track.world.Step(kDt);
        benchmark::DoNotOptimize(track.world.Events().data());
    }
}
BENCHMARK(BM_StepTrack);

// Per iteration: six ground rays, three ceiling rays, three rays ahead and
// three sphere overlaps, about what the runner casts in one frame.
void BM_QueryMix(benchmark::State& state) {
    Track track;
    track.MoveTrack();
    const uint32_t barriers = 1u << kBarrier;
    for (auto _ : state) {
        for (int lane = -1; lane <= 1; ++lane) {
            const glm::vec3 probe{5.0f * static_cast<float>(lane), 1.5f, 0.0f};
            benchmark::DoNotOptimize(track.world.Raycast(probe, {0, -1, 0}));
            benchmark::DoNotOptimize(
                track.world.Raycast(probe - glm::vec3{0, 1.6f, 0}, {0, -1, 0}, 10.0f, 1u << kTerrain));
            benchmark::DoNotOptimize(track.world.Raycast(probe, {0, 1, 0}));
            benchmark::DoNotOptimize(track.world.Raycast(probe, {0, 0, 1}, 50.0f, kAllLayers, false));
            benchmark::DoNotOptimize(track.world.OverlapSphere(probe, 15.0f, barriers));
        }
        benchmark::DoNotOptimize(track.world.RaycastAll({0, 1, 0}, {0, 0, 1}, 100.0f));
    }
}
BENCHMARK(BM_QueryMix);

}  // namespace
}  // namespace lw
