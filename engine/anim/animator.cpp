// Animator state machine: parameters, transition choice, blending and the
// order in which a frame's events and notifications are delivered.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lw {

namespace {

// CurrentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

// Looping states with an exit time below 1 may leave once per loop, when the
// play head crosses that fraction; otherwise once the time is reached.
bool ExitTimeReached(float before, float now, float exitTime, bool looping) {
    if (!looping || exitTime >= 1.0f) return now >= exitTime;
    // Counts the crossings passed so far and compares. With exit time 0.75, a step from 0.7 to 0.8
    // goes from floor(-0.05) = -1 to floor(0.05) = 0 and passes; 0.8 to 0.9 stays at 0, and the
    // next chance is at 1.75.
    return std::floor(now - exitTime) > std::floor(before - exitTime);
}

template <typename T>
bool Compare(T value, ConditionOp op, T threshold) {
    switch (op) {
        case ConditionOp::Equal: return value == threshold;
        case ConditionOp::NotEqual: return value != threshold;
        case ConditionOp::Less: return value < threshold;
        case ConditionOp::LessEqual: return value <= threshold;
        case ConditionOp::Greater: return value > threshold;
        case ConditionOp::GreaterEqual: return value >= threshold;
    }
    return false;
}

}  // namespace

// An empty controller stands in for a null one, so the other methods can use controller_ without a
// check.
Animator::Animator(std::shared_ptr<const AnimatorController> controller, const AnimationLibrary& clips,
                   AnimationTarget& target)
    : controller_(controller ? std::move(controller) : std::make_shared<const AnimatorController>()),
      target_(&target),
      channels_(target) {
    for (const AnimatorState& state : controller_->states) {
        auto clip = state.clip.empty() ? nullptr : clips.Clip(state.clip);
        // A state without a clip still gets an empty entry, because stateClips_ is indexed by
        // state number.
        stateClips_.push_back(clip ? anim_detail::Bind(clip, channels_) : anim_detail::BoundClip{});
    }
    Reset();
}

// Refills values_ in the order of the controller's parameters, which share their indices. Without
// states the current index is -1, which makes Update return at once. No pose is applied here; the
// target keeps its last one until the next Update.
void Animator::Reset() {
    values_.clear();
    for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
    current_ = {controller_->states.empty() ? -1 : controller_->defaultState, 0.0f};
    previous_ = {};
    blending_ = false;
}

// A parameter of another type counts as missing, so a caller can't touch the wrong field of the
// value. The pointer leads into values_, which Reset refills, so it should not be kept.
ParameterValue* Animator::Parameter(std::string_view name, ParameterType type) {
    int i = controller_->FindParameter(name);
    if (i < 0 || controller_->parameters[static_cast<std::size_t>(i)].type != type) return nullptr;
    return &values_[static_cast<std::size_t>(i)];
}

const ParameterValue* Animator::Parameter(std::string_view name, ParameterType type) const {
    return const_cast<Animator*>(this)->Parameter(name, type);
}

bool Animator::SetTrigger(std::string_view name) {
    ParameterValue* v = Parameter(name, ParameterType::Trigger);
    if (v) v->flag = true;
    return v != nullptr;
}

bool Animator::ResetTrigger(std::string_view name) {
    ParameterValue* v = Parameter(name, ParameterType::Trigger);
    if (v) v->flag = false;
    return v != nullptr;
}

bool Animator::SetBool(std::string_view name, bool value) {
    ParameterValue* v = Parameter(name, ParameterType::Bool);
    if (v) v->flag = value;
    return v != nullptr;
}

bool Animator::SetInteger(std::string_view name, int value) {
    ParameterValue* v = Parameter(name, ParameterType::Int);
    if (v) v->integer = value;
    return v != nullptr;
}

bool Animator::SetFloat(std::string_view name, float value) {
    ParameterValue* v = Parameter(name, ParameterType::Float);
    if (v) v->real = value;
    return v != nullptr;
}

bool Animator::GetTrigger(std::string_view name) const {
    const ParameterValue* v = Parameter(name, ParameterType::Trigger);
    return v && v->flag;
}

bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* v = Parameter(name, ParameterType::Bool);
    return v && v->flag;
}

int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* v = Parameter(name, ParameterType::Int);
    return v ? v->integer : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* v = Parameter(name, ParameterType::Float);
    return v ? v->real : 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    return current_.state < 0 ? kNoState : controller_->states[static_cast<std::size_t>(current_.state)].name;
}

// The index check keeps an empty name from matching an animator without states.
bool Animator::IsInState(std::string_view name) const { return current_.state >= 0 && CurrentStateName() == name; }

// A state without a clip counts as one second long, so its exit times read as seconds: at speed 1,
// an exit time of 0.5 is reached after half a second.
float Animator::LengthOf(int state) const {
    const auto& clip = ClipOf(state).clip;
    return clip ? clip->length : 1.0f;
}

bool Animator::LoopsOf(int state) const {
    const auto& clip = ClipOf(state).clip;
    return clip && clip->loop;
}

float Animator::NormalizedTime() const {
    return current_.state < 0 ? 0.0f : static_cast<float>(current_.time / LengthOf(current_.state));
}

// An unknown name changes nothing. Playing the current state restarts it and still reports an exit
// and an enter. Parameters and waiting triggers are kept, and the new pose appears with the next
// Update.
bool Animator::Play(std::string_view stateName) {
    int state = controller_->FindState(stateName);
    if (state < 0) return false;
    std::string left = CurrentStateName();
    current_ = {state, 0.0f};
    blending_ = false;
    AnimationTarget* target = target_;
    // The handlers run after the state has changed, so a Play made inside one is not overwritten
    // here.
    target->OnStateExit(left);
    target->OnStateEnter(controller_->states[static_cast<std::size_t>(state)].name);
    return true;
}

// Time is left unwrapped, so it keeps counting across loops; the double limits the rounding as it
// grows. Working on the given playhead lets Update use this for both the current state and the one
// fading out.
void Animator::Advance(Playhead& head, float dt, std::vector<ClipEvent>& fired) const {
    double to = head.time + static_cast<double>(dt) * controller_->states[static_cast<std::size_t>(head.state)].speed;
    if (const auto& clip = ClipOf(head.state).clip) anim_detail::CollectEvents(*clip, head.time, to, clip->loop, fired);
    head.time = to;
}

// The trigger, the exit time and every condition must all pass; a negative trigger index means
// none is needed. Nothing is consumed here, so a transition can be tested without being taken.
bool Animator::Holds(const AnimatorTransition& t, float normalizedBefore, float normalizedNow) const {
    if (t.trigger >= 0 && !values_[static_cast<std::size_t>(t.trigger)].flag) return false;
    if (t.exitTime && !ExitTimeReached(normalizedBefore, normalizedNow, *t.exitTime, LoopsOf(current_.state))) {
        return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = values_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (controller_->parameters[static_cast<std::size_t>(c.parameter)].type) {
            case ParameterType::Bool: ok = Compare(v.flag, c.op, c.value.flag); break;
            case ParameterType::Int: ok = Compare(v.integer, c.op, c.value.integer); break;
            case ParameterType::Float: ok = Compare(v.real, c.op, c.value.real); break;
            // A trigger listed among the conditions leaves ok false, so the transition is refused;
            // triggers are tested through t.trigger above.
            case ParameterType::Trigger: break;
        }
        if (!ok) return false;
    }
    return true;
}

// Within each of the two passes the first transition in the controller's order that holds wins, so
// that order is a priority. Returns its index, or -1 to stay.
int Animator::PickTransition(float normalizedBefore, float normalizedNow) const {
    const auto& all = controller_->transitions;
    // Any-state transitions take precedence over the current state's own.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const AnimatorTransition& t = all[i];
        if (t.from != AnimatorTransition::kAnyState) continue;
        // Without this test, an any-state transition whose conditions stay true would restart its
        // own state on every update.
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (Holds(t, normalizedBefore, normalizedNow)) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].from == current_.state && Holds(all[i], normalizedBefore, normalizedNow)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::Update(float dt) {
    if (current_.state < 0) return;
    dt = anim_detail::SafeStep(dt);
    std::vector<ClipEvent> fired;
    // Taken before the step, since an exit time on a looping state is judged by both ends of the
    // step.
    float before = NormalizedTime();
    Advance(current_, dt, fired);
    if (blending_) {
        Advance(previous_, dt, fired);
        blendElapsed_ += dt;
        // The blend is closed before a transition is picked; from here on previous_ is no longer
        // mixed in.
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }

    std::vector<std::pair<bool, std::string>> changes;  // (entered, state name)
    int chosen = PickTransition(before, NormalizedTime());
    if (chosen >= 0) {
        const AnimatorTransition& t = controller_->transitions[static_cast<std::size_t>(chosen)];
        // Just the chosen transition's trigger is used up; others stay set for later updates.
        if (t.trigger >= 0) values_[static_cast<std::size_t>(t.trigger)].flag = false;
        changes.emplace_back(false, CurrentStateName());
        // A transition during a blend drops the state that was fading out.
        previous_ = current_;
        blending_ = t.duration > 0.0f;
        blendElapsed_ = 0.0f;
        blendDuration_ = t.duration;
        // The new state starts at 0 and is first advanced by the next Update, so none of this
        // step's time carries over.
        current_ = {t.to, 0.0f};
        changes.emplace_back(true, CurrentStateName());
        // Without a blend the state left would never show its last pose, and
        // properties the new state does not drive would keep a stale value.
        if (!blending_ && ClipOf(previous_.state).clip) {
            anim_detail::MixPose(ClipOf(previous_.state), previous_.time, LoopsOf(previous_.state), 1.0f, channels_);
            channels_.Apply();
        }
    }

    // The two weights add up to 1: 0.05 s into a 0.2 s blend the new state has 0.25 and the old
    // one 0.75. On the update that starts a blend the new state still weighs 0. blending_ implies
    // a duration above 0, so the division is defined.
    float weight = blending_ ? blendElapsed_ / blendDuration_ : 1.0f;
    if (blending_ && ClipOf(previous_.state).clip) {
        anim_detail::MixPose(ClipOf(previous_.state), previous_.time, LoopsOf(previous_.state), 1.0f - weight,
                             channels_);
    }
    if (ClipOf(current_.state).clip) {
        anim_detail::MixPose(ClipOf(current_.state), current_.time, LoopsOf(current_.state), weight, channels_);
    }
    channels_.Apply();

    AnimationTarget* target = target_;  // handlers may replay states or set triggers
    // These loops read locals alone, so a handler that calls Play or Update cannot disturb the
    // lists. Clip events come first, then the exit, then the enter.
    for (const ClipEvent& e : fired) target->OnAnimationEvent(e.method, e.arg);
    for (const auto& [entered, name] : changes) {
        if (entered) {
            target->OnStateEnter(name);
        } else {
            target->OnStateExit(name);
        }
    }
}

}  // namespace lw
