// Legacy clip playback: per-clip time, speed, wrap mode and fade weight.
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

namespace lw {

// The target is held by pointer, so it must outlive the player.
ClipPlayer::ClipPlayer(AnimationTarget& target) : target_(&target), channels_(target) {}

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    ClipState state;
    // The loop flag has to be read before the next line moves the clip away.
    state.wrap = clip->loop ? WrapMode::Loop : WrapMode::Once;
    state.bound = anim_detail::Bind(std::move(clip), channels_);
    // A clip with a known name takes over the old entry, so names stay unique and Find has one
    // match at most. The old entry's time, speed and fade are lost.
    if (ClipState* old = Find(state.bound.clip->name)) {
        *old = std::move(state);
    } else {
        states_.push_back(std::move(state));
    }
}

ClipPlayer::ClipState* ClipPlayer::Find(std::string_view name) {
    for (ClipState& s : states_) {
        if (s.bound.clip->name == name) return &s;
    }
    return nullptr;
}

const ClipPlayer::ClipState* ClipPlayer::Find(std::string_view name) const {
    return const_cast<ClipPlayer*>(this)->Find(name);
}

bool ClipPlayer::HasClip(std::string_view name) const { return Find(name) != nullptr; }

// Speed and wrap mode survive, so a clip played again later keeps those settings but starts from
// 0.
void ClipPlayer::Halt(ClipState& state) {
    state.playing = false;
    state.time = 0.0f;
    state.weight = 0.0f;
    state.fadeRate = 0.0f;
}

// Cuts to the clip at full weight and halts the others, ending any fade. A clip that is already
// playing goes on from where it is.
bool ClipPlayer::Play(std::string_view name) {
    ClipState* target = Find(name);
    if (!target) return false;
    for (ClipState& s : states_) {
        if (&s != target) Halt(s);
    }
    if (!target->playing) target->time = 0.0f;
    target->playing = true;
    target->weight = 1.0f;
    target->fadeTarget = 1.0f;
    target->fadeRate = 0.0f;
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeSeconds) {
    // Zero, negative and NaN durations become an immediate switch, which also avoids dividing by
    // zero below.
    if (!(fadeSeconds > 0.0f)) return Play(name);
    ClipState* target = Find(name);
    if (!target) return false;
    // A clip that is still playing, perhaps fading out, keeps its time and weight and simply turns
    // around.
    if (!target->playing) {
        target->playing = true;
        target->time = 0.0f;
        target->weight = 0.0f;
    }
    // Rates chosen so every weight arrives at the same moment, keeping the
    // total weight constant through the fade.
    for (ClipState& s : states_) {
        if (!s.playing) continue;
        s.fadeTarget = &s == target ? 1.0f : 0.0f;
        // With weights 0.75 and 0.25, fading back to the first over 0.5 s gives both a rate of 0.5
        // per second, so they reach 1 and 0 together.
        s.fadeRate = std::abs(s.fadeTarget - s.weight) / fadeSeconds;
        // A clip with no weight left to lose is stopped now, such as one whose fade in had not yet
        // advanced when another fade began.
        if (s.fadeRate == 0.0f && s.fadeTarget == 0.0f) Halt(s);
    }
    return true;
}

void ClipPlayer::Stop() {
    for (ClipState& s : states_) Halt(s);
}

void ClipPlayer::Stop(std::string_view name) {
    if (ClipState* s = Find(name)) Halt(*s);
}

bool ClipPlayer::PlayFromStart(std::string_view name, float speed, WrapMode wrap) {
    if (!HasClip(name)) return false;
    SetSpeed(name, speed);
    // Play does not restart a clip that is already playing, so the rewind is needed.
    Rewind(name);
    SetWrapMode(name, wrap);
    return Play(name);
}

void ClipPlayer::Rewind(std::string_view name) {
    if (ClipState* s = Find(name)) s->time = 0.0;
}

bool ClipPlayer::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const ClipState* s = Find(name);
    return s && s->playing;
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    // Negative and NaN speeds become 0: the clip then holds its time but still counts as playing.
    if (ClipState* s = Find(name)) s->speed = speed > 0.0f ? speed : 0.0f;
}

float ClipPlayer::Speed(std::string_view name) const {
    const ClipState* s = Find(name);
    return s ? s->speed : 0.0f;
}

void ClipPlayer::SetWrapMode(std::string_view name, WrapMode mode) {
    // Time is not wrapped while looping, so a clip of length 1 at time 3.2 that is switched to
    // Once finishes on the next Update.
    if (ClipState* s = Find(name)) s->wrap = mode;
}

WrapMode ClipPlayer::GetWrapMode(std::string_view name) const {
    const ClipState* s = Find(name);
    return s ? s->wrap : WrapMode::Once;
}

float ClipPlayer::Time(std::string_view name) const {
    const ClipState* s = Find(name);
    return s ? static_cast<float>(s->time) : 0.0f;
}

void ClipPlayer::SetTime(std::string_view name, float seconds) {
    // Events in the stretch jumped over are not collected; the next Update collects from the new
    // time on.
    if (ClipState* s = Find(name)) s->time = seconds > 0.0f ? seconds : 0.0f;
}

float ClipPlayer::NormalizedTime(std::string_view name) const {
    const ClipState* s = Find(name);
    return s ? static_cast<float>(s->time / s->bound.clip->length) : 0.0f;
}

float ClipPlayer::Length(std::string_view name) const {
    const ClipState* s = Find(name);
    return s ? s->bound.clip->length : 0.0f;
}

float ClipPlayer::Weight(std::string_view name) const {
    const ClipState* s = Find(name);
    return s ? s->weight : 0.0f;
}

void ClipPlayer::Update(float dt) {
    dt = anim_detail::SafeStep(dt);
    fired_.clear();
    finished_.clear();
    for (ClipState& s : states_) {
        if (!s.playing) continue;
        const AnimationClip& clip = *s.bound.clip;
        bool looping = s.wrap == WrapMode::Loop;
        double to = s.time + static_cast<double>(dt) * s.speed;
        anim_detail::CollectEvents(clip, s.time, to, looping, fired_);
        s.time = to;
        // Noted here and halted after the mix, since Halt clears the weight and the last pose
        // would be lost. Just the Once mode ends by itself.
        if (s.wrap == WrapMode::Once && s.time >= clip.length) finished_.push_back(&s);
        if (s.fadeRate > 0.0f) {
            float step = s.fadeRate * dt;
            // Clamping to the target makes the equality test below exact: from 0.9, a step of 0.2
            // gives 1, not 1.1.
            s.weight = s.fadeTarget > s.weight ? std::min(s.fadeTarget, s.weight + step)
                                               : std::max(s.fadeTarget, s.weight - step);
            if (s.weight == s.fadeTarget) s.fadeRate = 0.0f;
        }
    }
    for (const ClipState& s : states_) {
        // The wrap mode decides the looping, not the clip's own flag, so SetWrapMode can override
        // the clip.
        if (s.playing) anim_detail::MixPose(s.bound, s.time, s.wrap == WrapMode::Loop, s.weight, channels_);
    }
    channels_.Apply();
    // A finished clip has shown its last pose; a faded-out one is gone.
    for (ClipState* s : finished_) Halt(*s);
    for (ClipState& s : states_) {
        // The fade target is tested too, so a clip just starting to fade in survives an update
        // with a zero step, when its weight is still 0.
        if (s.playing && s.weight <= 0.0f && s.fadeTarget == 0.0f) Halt(s);
    }
    AnimationTarget* target = target_;  // events may reach code that replaces clips
    // By index: a handler that updates this player again refills the list.
    for (std::size_t i = 0; i < fired_.size(); ++i) target->OnAnimationEvent(fired_[i].method, fired_[i].arg);
}

}  // namespace lw
