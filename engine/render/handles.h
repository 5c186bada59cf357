// Ids of GPU resources. A handle carries the generation of its slot, so one
// that outlived its resource is detected as stale instead of reusing a slot.
#pragma once

#include <cstdint>

namespace lw {

template <class Tag>
struct GpuHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never live: a default handle is none

    explicit operator bool() const { return generation != 0; }
    bool operator==(const GpuHandle&) const = default;
};

using MeshHandle = GpuHandle<struct MeshTag>;
// An empty texture handle samples as plain white.
using TextureHandle = GpuHandle<struct TextureTag>;
using RenderTargetHandle = GpuHandle<struct RenderTargetTag>;

}  // namespace lw
