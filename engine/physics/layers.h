// Named collision layers (32 of them) and the matrix saying which layer pairs
// collide. Layer masks are plain 32-bit sets, bit i for layer i.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lw {

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class CollisionLayers {
public:
    // Layer 0 is "Default"; every pair of layers collides until told otherwise.
    CollisionLayers();

    // Out-of-range indices are ignored (setters) or read as unnamed (getters).
    void SetName(int index, std::string name);
    const std::string& Name(int index) const;
    // -1 when no layer has that name; an empty name never matches.
    int IndexOf(std::string_view name) const;
    // Mask of the named layers; unknown names add nothing.
    uint32_t Mask(std::initializer_list<std::string_view> names) const;

    void SetCollides(int a, int b, bool collide);
    bool Collides(int a, int b) const;

private:
    std::array<std::string, kLayerCount> names_;
    std::array<uint32_t, kLayerCount> matrix_;
};

inline bool IsValidLayer(int index) {
    return index >= 0 && index < kLayerCount;
}

}  // namespace lw
