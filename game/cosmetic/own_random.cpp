// Seeded from the world's stream without drawing from it.
#include "game/cosmetic/own_random.h"

#include "engine/core/world.h"

namespace lw {

Random OwnRandom(const GameObject& object) {
    const ObjectRef self = object.Ref();
    const std::uint64_t id = (std::uint64_t(self.Index()) << 32) | self.Generation();
    return Random(object.GetWorld().GetRandom().StateHash() ^ (id * 0x9E3779B97F4A7C15ull));
}

}  // namespace lw
