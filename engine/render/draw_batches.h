// Which scene draws can go out as one instanced call: the same mesh with the
// same texture, lighting and winding. Opaque draws are ordered nearest first
// and gathered into groups, each group at the place of its nearest member;
// blended ones keep their far-to-near order and merge only with neighbours.
#pragma once

#include <cstddef>
#include <vector>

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
