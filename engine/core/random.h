// Deterministic random numbers (PCG32) so a seed reproduces a whole run.
// Integer ranges exclude their upper end; real ranges include both ends.
#pragma once

#include <cstdint>

namespace lw {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    float Range(float minInclusive, float maxInclusive);
    float Value();  // 0..1, both ends included
    std::uint64_t StateHash() const { return state_; }

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace lw
