// Slots for GPU resources addressed by generation-checked handles (private).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/handles.h"

namespace lw {

// Keeps values in a vector of slots and hands out handles made of a slot's index and its
// generation. Insert reuses the slot freed last before it grows the vector, Get checks index,
// liveness and generation, and Remove raises the generation, so handles from before the removal no
// longer match.
template <class T, class Handle>
class HandlePool {
public:
    Handle Insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.value = std::move(value);
        s.live = true;
        return {index, s.generation};
    }

    // The pointer leads into the slot vector, so an Insert that grows it leaves the pointer
    // dangling.
    T* Get(Handle h) {
        if (h.index >= slots_.size()) return nullptr;
        Slot& s = slots_[h.index];
        return s.live && s.generation == h.generation ? &s.value : nullptr;
    }
    const T* Get(Handle h) const { return const_cast<HandlePool*>(this)->Get(h); }

    // Frees the slot and bumps its generation so old handles go stale.
    bool Remove(Handle h) {
        if (!Get(h)) return false;
        Slot& s = slots_[h.index];
        s.live = false;
        s.value = {};
        // Wrapping past the largest value skips 0, which marks a default handle.
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(h.index);
        return true;
    }

    template <class F>
    void ForEach(F&& f) {
        for (Slot& s : slots_)
            if (s.live) f(s.value);
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace lw
