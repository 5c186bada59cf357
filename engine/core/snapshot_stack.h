// Copies of lists that callbacks may change while they are walked (an
// object's behaviours, its children), kept on one stack so that nested walks
// share its memory and a steady frame allocates nothing for them.
#pragma once

#include <cstddef>
#include <vector>

namespace lw {

template <class T>
class SnapshotStack {
public:
    // The items copied on entry, popped again on exit.
    class Scope {
    public:
        template <class Range, class Project>
        Scope(SnapshotStack& stack, const Range& items, Project project)
            : items_(stack.items_), from_(items_.size()) {
            for (const auto& item : items) items_.push_back(project(item));
            to_ = items_.size();
        }
        ~Scope() { items_.resize(from_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        std::size_t size() const { return to_ - from_; }
        // By value: nested scopes may grow the stack and move its items.
        T operator[](std::size_t i) const { return items_[from_ + i]; }

    private:
        std::vector<T>& items_;
        std::size_t from_;
        std::size_t to_ = 0;
    };

private:
    std::vector<T> items_;
};

}  // namespace lw
