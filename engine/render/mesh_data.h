// Meshes on the CPU: vertex arrays, primitive builders and merging with a
// transform, so static geometry can be batched into one mesh. No GL here;
// content is built the same way headless and in a window.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/math.h"

namespace lw {

// Every vertex array has one entry per position. Triangles are listed so that
// cross(b - a, c - a) points out of the front face; the world is left-handed
// like the scene data (x right, y up, z forward).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> colours;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

// Normals, colours and UVs are either empty (defaults) or one per position;
// indices form whole triangles of existing vertices.
bool IsValidMesh(const MeshData& mesh);

// All shapes are centred on the origin, white, with UVs from 0 to 1 per face.
MeshData MakeBox(const Vec3& size);
// A ramp inside a box of `size`: flat at the front (-z) bottom edge, rising to
// full height at the back (+z).
MeshData MakeWedge(const Vec3& size);
// Upright along y, with caps.
MeshData MakeCylinder(float radius, float height, int segments = 24);
MeshData MakeSphere(float radius, int segments = 24, int rings = 16);
// A flat round face in the xz plane, facing up (+y).
MeshData MakeDisc(float radius, int segments = 24);
// Lies in the xz plane, facing up (+y).
MeshData MakePlane(const Vec2& size);
// Stands in the xy plane, facing a camera that looks along +z.
MeshData MakeQuad(const Vec2& size);

// Appends `part` moved by `transform` and coloured by `tint` (multiplied).
// Mirroring transforms keep faces pointing outward.
void AppendMesh(MeshData& into, const MeshData& part, const Mat4& transform = Mat4(1.0f),
                const Vec4& tint = Vec4(1.0f));
// Drops the triangles that face away from every eye inside the box from
// `eyeLow` to `eyeHigh`, and the vertices only they used: for still
// geometry whose cameras keep to a known region, where such faces would
// only be shaded and then culled.
void DropFacesHiddenFrom(MeshData& mesh, const Vec3& eyeLow, const Vec3& eyeHigh);
// Drops the triangles lying wholly inside the open box from `low` to `high`,
// and the vertices only they used: the part of a mesh sunk into a solid that
// fills that box, which never shows.
void DropFacesInside(MeshData& mesh, const Vec3& low, const Vec3& high);
// Appends a box of `size` centred at `centre`, tinted by `tint`.
void AppendBox(MeshData& into, const Vec3& size, const Vec3& centre, const Vec4& tint);
// Appends a flat rectangle centred at `centre` facing `normal`, which is ±x,
// -z or +y, tinted by `tint`.
void AppendPanel(MeshData& into, const Vec3& centre, const Vec3& normal, float width, float height, const Vec4& tint);

}  // namespace lw
