// Channel binding, pose mixing and event scanning for both players.
#include "engine/anim/playback.h"

#include <algorithm>
#include <cmath>

namespace lw::anim_detail {

int ChannelSet::Resolve(const std::string& path, const std::string& property) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].path == path && channels_[i].property == property) {
            return channels_[i].set ? static_cast<int>(i) : -1;
        }
    }
    // Unresolved pairs are remembered too, so the target is asked only once.
    channels_.push_back({path, property, target_->ResolveProperty(path, property)});
    return channels_.back().set ? static_cast<int>(channels_.size() - 1) : -1;
}

void ChannelSet::Add(int channel, float value, float weight) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.sum += value * weight;
    c.weight += weight;
}

void ChannelSet::Apply() {
    for (Channel& c : channels_) {
        if (c.weight > 0.0f) c.set(c.sum / c.weight);
        c.sum = 0.0f;
        c.weight = 0.0f;
    }
}

BoundClip Bind(std::shared_ptr<const AnimationClip> clip, ChannelSet& channels) {
    BoundClip bound;
    for (const Curve& curve : clip->curves) bound.channels.push_back(channels.Resolve(curve.path, curve.property));
    bound.clip = std::move(clip);
    return bound;
}

float LocalTime(const AnimationClip& clip, double time, bool looping) {
    if (!looping) return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(clip.length)));
    double t = std::fmod(time, static_cast<double>(clip.length));
    return static_cast<float>(t < 0.0 ? t + clip.length : t);
}

void MixPose(const BoundClip& bound, double time, bool looping, float weight, ChannelSet& channels) {
    if (weight <= 0.0f) return;
    float local = LocalTime(*bound.clip, time, looping);
    for (std::size_t i = 0; i < bound.channels.size(); ++i) {
        if (bound.channels[i] >= 0) channels.Add(bound.channels[i], bound.clip->curves[i].Sample(local), weight);
    }
}

void CollectEvents(const AnimationClip& clip, double from, double to, bool looping, std::vector<ClipEvent>& out) {
    if (clip.events.empty() || !(to > from)) return;
    if (!looping) {
        // Past the end nothing is left to fire, even for a clamped clip.
        if (from >= clip.length) return;
        bool reachesEnd = to >= clip.length;
        for (const ClipEvent& e : clip.events) {
            if (e.time >= from && (e.time < to || reachesEnd)) out.push_back(e);
        }
        return;
    }
    // Pass k covers play times [k * length, (k + 1) * length]; an event at the
    // very end of pass k is the same moment as the start of pass k + 1 and
    // fires as its own event.
    const double length = clip.length;
    double first = std::max(0.0, std::floor(from / length) - 1.0);
    double passes = std::min(std::floor(to / length) - first, static_cast<double>(kMaxLoopPasses));
    for (int k = 0; k <= passes; ++k) {
        double base = (first + k) * length;
        for (const ClipEvent& e : clip.events) {
            double at = base + e.time;
            if (at >= from && at < to) out.push_back(e);
        }
    }
}

}  // namespace lw::anim_detail
