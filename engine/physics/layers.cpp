// Layer names and the symmetric layer collision matrix, kept as one bit row
// per layer so a pair test is a shift and a mask.
#include "engine/physics/layers.h"

namespace lw {

namespace {
const std::string kNoName;
}

CollisionLayers::CollisionLayers() {
    names_[0] = "Default";
    matrix_.fill(kAllLayers);
}

void CollisionLayers::SetName(int index, std::string name) {
    if (IsValidLayer(index)) names_[index] = std::move(name);
}

const std::string& CollisionLayers::Name(int index) const {
    return IsValidLayer(index) ? names_[index] : kNoName;
}

int CollisionLayers::IndexOf(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

uint32_t CollisionLayers::Mask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int index = IndexOf(name);
        if (index >= 0) mask |= 1u << index;
    }
    return mask;
}

void CollisionLayers::SetCollides(int a, int b, bool collide) {
    if (!IsValidLayer(a) || !IsValidLayer(b)) return;
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool CollisionLayers::Collides(int a, int b) const {
    if (!IsValidLayer(a) || !IsValidLayer(b)) return false;
    return (matrix_[a] >> b) & 1u;
}

}  // namespace lw
