// Cost of one frame of animation: a character clip player blending two
// skeleton-sized clips, and a dialog animator.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"

namespace lw {
namespace {

// Stands in for a real scene: all setters add into one float, so applying a value costs next to
// nothing and the time left is the animation code's. The setters capture this, so the target has
// to outlive whoever calls them; both benchmarks declare it before the player or animator.
class SinkTarget : public AnimationTarget {
public:
    PropertySetter ResolveProperty(const std::string&, const std::string&) override {
        return [this](float v) { sum += v; };
    }
    void OnAnimationEvent(const std::string&, const AnimationEventArg&) override { ++events; }
    float sum = 0.0f;
    int events = 0;
};

// 20 bones with three rotation curves of 8 smooth keys each.
std::shared_ptr<AnimationClip> SkeletonClip(const std::string& name, float phase) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 0.8f;
    clip->loop = true;
    for (int bone = 0; bone < 20; ++bone) {
        for (const char* axis : {"rotation.x", "rotation.y", "rotation.z"}) {
            Curve curve{"Bone" + std::to_string(bone), axis, Interpolation::Smooth, {}};
            // Phase 0 puts the keys at 0.0 to 0.7 s; phase 0.5 shifts them to 0.05 to 0.75 s,
            // still within the 0.8 s length.
            for (int k = 0; k < 8; ++k) curve.keys.push_back({0.1f * k + 0.1f * phase, static_cast<float>(k % 3)});
            clip->curves.push_back(std::move(curve));
        }
    }
    clip->events = {{0.2f, "Step", {}}, {0.6f, "Step", {}}};
    return clip;
}

void BM_ClipPlayerCrossFade(benchmark::State& state) {
    SinkTarget target;
    ClipPlayer player(target);
    player.AddClip(SkeletonClip("run", 0.0f));
    player.AddClip(SkeletonClip("jump", 0.5f));
    player.Play("run");
    int frame = 0;
    for (auto _ : state) {
        // The increment happens before the second test, hence the 1: frame 0 fades to "jump" (1 %
        // 60), frame 30 to "run" (31 % 60). A 0.2 s fade fills about 12 of the 30 updates between
        // switches.
        if (frame++ % 30 == 0) player.CrossFade(frame % 60 == 1 ? "jump" : "run", 0.2f);
        player.Update(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(target.sum);
}
BENCHMARK(BM_ClipPlayerCrossFade);

void BM_DialogAnimator(benchmark::State& state) {
    AnimationLibrary library;
    library.LoadFolder(LANEWAY_CONTENT_DIR);
    SinkTarget target;
    Animator animator(library.Controller("dialog"), library, target);
    int frame = 0;
    for (auto _ : state) {
        // TriOpen fires at frames 0, 60, 120 and TriClose at 30, 90, 150.
        if (frame++ % 30 == 0) animator.SetTrigger(frame % 60 == 1 ? "TriOpen" : "TriClose");
        animator.Update(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(target.sum);
}
BENCHMARK(BM_DialogAnimator);

}  // namespace
}  // namespace lw
