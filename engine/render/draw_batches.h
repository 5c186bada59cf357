// Which scene draws can go out as one instanced call: the same mesh with the
// same texture, lighting and winding. Opaque draws are ordered nearest first
// and gathered into groups, each group at the place of its nearest member;
// blended ones keep their far-to-near order and merge only with neighbours.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/handles.h"

namespace lw {

struct BatchKey {
    MeshHandle mesh;
    TextureHandle texture;
    bool unlit = false;
    bool mirrored = false;  // its model flips the winding
    bool operator==(const BatchKey&) const = default;
};

struct SortedDraw {
    float distance = 0.0f;
    BatchKey key;
    std::size_t index = 0;  // the caller's own reference to the draw; ties in distance go by it
};

// A call: `count` draws from `first` of the reordered list.
struct DrawRun {
    std::size_t first = 0;
    std::size_t count = 0;
};

// Where an opaque draw goes in the near-to-far order: at the far side of its
// bounds, which reach `reach` beyond their centre away from the eye. A big
// mesh (a chunk's scenery) then goes after the smaller ones standing in it,
// which hide parts of it, instead of being shaded there first and covered.
float OpaqueDistance(const Vec3& centre, float reach, const Vec3& eye);

class DrawBatcher {
public:
    // Reorders `draws` (any order on entry) and fills `runs`, no run longer
    // than `maxPerCall`. Buffers are kept between frames.
    void Opaque(std::vector<SortedDraw>& draws, std::size_t maxPerCall, std::vector<DrawRun>& runs);
    void Blended(std::vector<SortedDraw>& draws, std::size_t maxPerCall, std::vector<DrawRun>& runs);

private:
    std::vector<BatchKey> groupKeys_;
    std::vector<std::pair<std::size_t, SortedDraw>> grouped_;
};

}  // namespace lw
