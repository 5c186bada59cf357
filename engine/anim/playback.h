// Internals shared by the clip player and the animator: property channels
// bound once, weighted pose mixing, and finding the events a play head passed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/target.h"

namespace lw::anim_detail {

// One setter per distinct (path, property); blended values are summed with
// their weights and applied divided by the total weight.
class ChannelSet {
public:
    explicit ChannelSet(AnimationTarget& target) : target_(&target) {}

    int Resolve(const std::string& path, const std::string& property);  // -1 if the target lacks it
    void Add(int channel, float value, float weight);
    void Apply();  // sets every channel that received weight, then clears the sums

private:
    struct Channel {
        std::string path;
        std::string property;
        PropertySetter set;
        float sum = 0.0f;
        float weight = 0.0f;
    };
    AnimationTarget* target_;
    std::vector<Channel> channels_;
};

struct BoundClip {
    std::shared_ptr<const AnimationClip> clip;
    std::vector<int> channels;  // per curve, -1 when unresolved
};

BoundClip Bind(std::shared_ptr<const AnimationClip> clip, ChannelSet& channels);

// Clip time for sampling: wrapped into [0, length) when looping, else clamped.
float LocalTime(const AnimationClip& clip, double time, bool looping);

void MixPose(const BoundClip& bound, double time, bool looping, float weight, ChannelSet& channels);

// Appends, in play order, each event the head passes moving from `from` to
// `to` (play time counted on across loops, in double so that hours of looping
// keep their precision): an event fires when from <= its time < to, and a clip
// that does not loop also fires its events at the very end on the step that
// reaches it.
void CollectEvents(const AnimationClip& clip, double from, double to, bool looping,
                   std::vector<ClipEvent>& out);

// A pathological loop (tiny length, huge step) fires at most this many passes.
// Steps that are negative or not finite count as 0.
inline float SafeStep(float dt) { return dt > 0.0f && dt < 1e30f ? dt : 0.0f; }
inline constexpr int kMaxLoopPasses = 64;

}  // namespace lw::anim_detail
