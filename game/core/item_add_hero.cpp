// Structural copy of an accessory template and its placement records.
#include "game/core/item_add_hero.h"

#include "engine/core/world.h"

namespace lw {

GameObject& CopyObjectTree(const GameObject& source, GameObject* parent) {
    GameObject& copy = source.GetWorld().Create(source.Name(), parent);
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.SetLocalPosition(source.LocalPosition());
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
    if (const auto* setup = source.GetBehaviour<ItemAddHero>())
        copy.AddBehaviour<ItemAddHero>().setupItem = setup->setupItem;
    // A snapshot, so a copy placed under its own source is not copied again.
    std::vector<ObjectRef> children = source.Children();
    for (const ObjectRef& child : children)
        if (const GameObject* c = child.Get()) CopyObjectTree(*c, &copy);
    copy.SetActive(source.ActiveSelf());
    return copy;
}

}  // namespace lw
