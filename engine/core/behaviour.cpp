// Behaviour state changes and named methods; scheduling lives in the world.
#include "engine/core/behaviour.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"

namespace lw {

// Turns a behaviour on or off, and runs its named methods directly, after a delay or from the
// object that holds it. Timers and routines are passed on to the world with this behaviour as
// their owner; what stays here is the enabled flag and the table of methods.
void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Only a behaviour marked by MarkLookedUp changes the lookup version; toggling any other
    // leaves it alone.
    if (lookedUp_) GetWorld().LookupChanged();
    GetWorld().RefreshBehaviour(*this);
}

void Behaviour::BindMethod(const std::string& name, std::function<void()> method) {
    methods_[name] = std::move(method);
}

bool Behaviour::CallMethod(const std::string& name) {
    auto it = methods_.find(name);
    if (it == methods_.end()) return false;
    // Copy: the method may rebind or destroy itself.
    auto method = it->second;
    method();
    return true;
}

void Behaviour::Invoke(const std::string& method, double delay) { GetWorld().ScheduleTimer(*this, method, delay, 0.0); }

void Behaviour::InvokeRepeating(const std::string& method, double delay, double rate) {
    if (rate <= 0.0) {
        LogWarn("InvokeRepeating of " + method + " needs a positive rate; invoking once");
    }
    // Period 0 is what Invoke passes for a single call, so a rate of -1 runs the method once after
    // the delay.
    GetWorld().ScheduleTimer(*this, method, delay, rate > 0.0 ? rate : 0.0);
}

bool Behaviour::IsInvoking(const std::string& method) const { return GetWorld().HasTimer(*this, &method); }
bool Behaviour::IsInvoking() const { return GetWorld().HasTimer(*this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { GetWorld().CancelTimers(*this, &method); }
void Behaviour::CancelInvoke() { GetWorld().CancelTimers(*this, nullptr); }
void Behaviour::StartRoutine(std::function<bool()> step) { GetWorld().AddRoutine(*this, std::move(step)); }
void Behaviour::StopAllRoutines() { GetWorld().StopRoutines(*this); }

bool CallObjectMethod(GameObject& object, const std::string& method) {
    // A method may add behaviours; walk a copy.
    const SnapshotStack<Behaviour*>::Scope behaviours(object.GetWorld().behaviourSnapshots_, object.Behaviours(),
                                                      [](const std::unique_ptr<Behaviour>& b) { return b.get(); });
    // The search ends at the first match, so two behaviours binding the same name never both run
    // for one call.
    for (std::size_t i = 0; i < behaviours.size(); ++i)
        if (behaviours[i]->HasMethod(method)) return behaviours[i]->CallMethod(method);
    return false;
}

}  // namespace lw
