// Mission items built from primitives, and letters as 5x7 grids of blocks on
// a plate, so they read from the hero's view while they spin.
#include "game/track/goal_templates.h"

#include <array>
#include <cstring>

#include "engine/graphics/scene_graphics.h"
#include "engine/render/mesh_data.h"
#include "game/core/modules.h"

namespace lw {
namespace {

using M = Modules;

// Builds the models that mission and challenge items show on the track. Small mesh builders
// assemble coloured primitives, Template wraps each mesh in an object, and BuildGoalTemplates
// collects these under one inactive holder and lists them in Modules. ItemInformation later picks
// an entry from those lists and calls CopyModelTree to put its own copy under the item.
const Mat4 kUpright = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));

MeshData Star() {
    MeshData m;
    const Vec4 gold{1.0f, 0.76f, 0.03f, 1.0f};
    // Two pentagons turned against each other give ten points.
    AppendMesh(m, MakeCylinder(0.7f, 0.18f, 5), kUpright, gold);
    // The 36 degrees are half of the 72 between a pentagon's corners, so the second set of points
    // falls midway between the first. This turn is applied before kUpright, while the cylinder's
    // axis is still y; kUpright then tips that axis onto z, so the flat faces look along the
    // track.
    AppendMesh(m, MakeCylinder(0.7f, 0.18f, 5), kUpright * glm::rotate(Mat4(1.0f), glm::radians(36.0f), Vec3(0, 1, 0)),
               gold);
    return m;
}

MeshData Gem() {
    MeshData m;
    // The very low segment counts, 4 and 2, are what give the sphere its flat, cut facets.
    AppendMesh(m, MakeSphere(0.6f, 4, 2), Mat4(1.0f), Vec4(0.16f, 0.71f, 0.96f, 1.0f));
    return m;
}

MeshData Cup() {
    MeshData m;
    const Vec4 orange{1.0f, 0.56f, 0.0f, 1.0f};
    // The heights are matched so the parts join: with each part centred on its offset, the bowl
    // reaches down to 0.3 - 0.35 = -0.05, where the stem's top lies at -0.25 + 0.2, and the stem's
    // lower end at -0.45 sinks into the foot.
    AppendMesh(m, MakeCylinder(0.45f, 0.7f, 12), Translation({0.0f, 0.3f, 0.0f}), orange);
    AppendMesh(m, MakeCylinder(0.12f, 0.4f, 8), Translation({0.0f, -0.25f, 0.0f}), orange);
    AppendMesh(m, MakeBox({0.7f, 0.12f, 0.5f}), Translation({0.0f, -0.5f, 0.0f}), orange);
    return m;
}

MeshData Heart() {
    MeshData m;
    const Vec4 pink{0.93f, 0.25f, 0.48f, 1.0f};
    for (float x : {-0.22f, 0.22f}) AppendMesh(m, MakeSphere(0.32f, 12, 8), Translation({x, 0.2f, 0.0f}), pink);
    // Turned by 45 degrees, the box stands on a corner: half its diagonal is about 0.39, so the
    // heart's tip lies near y = -0.47 while the two spheres cover its upper sides as lobes.
    AppendMesh(m, MakeBox({0.55f, 0.55f, 0.4f}),
               Translation({0.0f, -0.08f, 0.0f}) * glm::rotate(Mat4(1.0f), glm::radians(45.0f), Vec3(0, 0, 1)), pink);
    return m;
}

// Pairs a mesh builder with the icon name that goes into the same Modules.listMissions entry.
struct MissionKind {
    MeshData (*mesh)();
    const char* icon;
};
// The order is significant: BuildGoalTemplates fills Modules.listMissions in this order, and
// ItemInformation selects from that list by Modules.indexItemMissions.
const MissionKind kMissionKinds[] = {
    {Star, "iconMissionStar"}, {Gem, "iconMissionGem"}, {Cup, "iconMissionCup"}, {Heart, "iconMissionHeart"}};

// Rows from the top, five columns each, '#' a block.
const std::array<const char*, 7> kGlyphs[26] = {
    {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // A
    {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "},
    {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "},
    {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "},
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"},
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "},
    {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"},
    {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},
    {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},
    {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "},
    {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"},
    {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"},
    {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"},
    {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"},
    {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},
    {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"},
    {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"},
    {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "},
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "},
    {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "},
    {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "},
    {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"},
    {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},
    {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"},  // Z
};

MeshData Letter(char letter) {
    MeshData m;
    constexpr float kCell = 0.22f;
    const auto& rows = kGlyphs[letter - 'A'];
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (rows[std::size_t(row)][col] == '#')
                AppendMesh(m, MakeBox(Vec3(kCell, kCell, 0.3f)),
                           Translation({(float(col) - 2.0f) * kCell, (3.0f - float(row)) * kCell, 0.0f}),
                           Vec4(1.0f, 0.95f, 0.85f, 1.0f));
    // A plate behind, so the letter stands out from the track.
    AppendMesh(m, MakeBox({6.0f * kCell, 8.0f * kCell, 0.12f}), Translation({0.0f, 0.0f, 0.2f}), Vec4(0.55f, 0.2f, 0.85f, 1.0f));
    return m;
}

// The mesh is moved into a shared constant, so CopyModelTree can give copies the same mesh data
// instead of duplicating it.
GameObject& Template(World& world, GameObject& holder, const std::string& name, MeshData mesh) {
    GameObject& model = world.Create(name, &holder);
    model.AddBehaviour<MeshRenderer>(std::make_shared<const MeshData>(std::move(mesh)), Material{});
    return model;
}

}  // namespace

void BuildGoalTemplates(World& world) {
    GameObject& holder = world.Create("GoalTemplates");
    // Cleared before filling, so a repeated call does not leave entries of earlier templates in
    // the list.
    M::listMissions.clear();
    for (std::size_t i = 0; i < std::size(kMissionKinds); ++i) {
        GameObject& model = Template(world, holder, "MissionItem" + std::to_string(i), kMissionKinds[i].mesh());
        M::listMissions.push_back({kMissionKinds[i].icon, model.Ref()});
    }
    M::listChallenge.clear();
    for (const char* c = kGoalLetters; *c; ++c) {
        GameObject& model = Template(world, holder, std::string("Letter") + *c, Letter(*c));
        // The value is a one-letter string because ItemInformation compares it with an entry of
        // Modules.listTextRequire.
        M::listChallenge.push_back({std::string(1, *c), model.Ref()});
    }
    // Only the holder is switched off; the templates keep their own active flags, which
    // CopyModelTree reads.
    holder.SetActive(false);
}

// Copies recursively, carrying over name, layer, local transform, mesh renderer and own active
// flag. Other behaviours are not copied, so a model that relies on one loses it here.
GameObject& CopyModelTree(const GameObject& source, GameObject* parent) {
    GameObject& copy = source.GetWorld().Create(source.Name(), parent);
    copy.layer = source.layer;
    copy.SetLocalPosition(source.LocalPosition());
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
    if (const auto* renderer = source.GetBehaviour<MeshRenderer>()) {
        auto& r = copy.AddBehaviour<MeshRenderer>(renderer->mesh, renderer->material);
        r.tint = renderer->tint;
    }
    // The loop runs over its own list of children, so objects created by the recursion cannot
    // disturb it.
    const std::vector<ObjectRef> children = source.Children();
    for (const ObjectRef& child : children)
        if (const GameObject* c = child.Get()) CopyModelTree(*c, &copy);
    // This is the object's own flag, not its state in the hierarchy, so a source under an inactive
    // holder can still give an active copy.
    copy.SetActive(source.ActiveSelf());
    return copy;
}

}  // namespace lw
