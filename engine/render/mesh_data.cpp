// Primitive builders and transformed merging for CPU meshes.
#include "engine/render/mesh_data.h"

#include <cmath>

namespace lw {
namespace {

// Builds simple shapes as vertex and index arrays, merges them under a transform, and thins out
// triangles that need not be drawn. The shape builders pass their triangles through AddTriangle,
// which takes the winding from the vertex normals, so the vertices must be added before the
// triangles that use them. AppendMesh copies a part into a larger mesh and shifts its indices. The
// two Drop functions list the triangles to keep and let TrianglesOf rebuild the mesh from them.
constexpr float kPi = 3.14159265358979f;

std::uint32_t AddVertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colours.emplace_back(1.0f);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Orders the corners so the triangle faces the way its vertex normals do,
// which keeps every builder free of hand-worked winding; drops slivers.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // A squared cross product under 1e-14 means an area under about 5e-8, as when two corners
    // coincide. Such a triangle has no usable direction and is skipped, though its vertices stay.
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(face, face) < 1e-14f) return;
    const Vec3 normal = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A rectangle facing `normal` with `up` as the texture's up direction;
// UV (0,0) is the image's top-left as seen from the front.
void AddFace(MeshData& m, const Vec3& centre, const Vec3& normal, const Vec3& up, float width, float height) {
    // In this left-handed world the product points to the viewer's right: for a face towards -z
    // with y up it is +x. `normal` and `up` must be perpendicular unit vectors, or the face comes
    // out in the wrong size.
    const Vec3 right = glm::cross(normal, up) * (width * 0.5f);
    const Vec3 u = up * (height * 0.5f);
    const auto bl = AddVertex(m, centre - right - u, normal, {0, 1});
    const auto tl = AddVertex(m, centre - right + u, normal, {0, 0});
    const auto tr = AddVertex(m, centre + right + u, normal, {1, 0});
    const auto br = AddVertex(m, centre + right - u, normal, {1, 1});
    AddTriangle(m, bl, tl, tr);
    AddTriangle(m, bl, tr, br);
}

// A flat round cap at height `y` facing `normal` (±y), as a fan from its centre.
void AddCap(MeshData& m, float radius, int segments, float y, const Vec3& normal) {
    const auto centre = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
    const auto edge = static_cast<std::uint32_t>(m.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec3 dir(std::cos(a), 0, std::sin(a));
        AddVertex(m, dir * radius + Vec3(0, y, 0), normal, {0.5f + 0.5f * dir.x, 0.5f - 0.5f * dir.z});
    }
    for (int i = 0; i < segments; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        AddTriangle(m, centre, edge + k, edge + k + 1);
    }
}

}  // namespace

bool IsValidMesh(const MeshData& m) {
    const std::size_t n = m.positions.size();
    const auto fits = [n](std::size_t size) { return size == 0 || size == n; };
    if (!fits(m.normals.size()) || !fits(m.colours.size()) || !fits(m.uvs.size())) return false;
    if (m.indices.size() % 3 != 0) return false;
    for (std::uint32_t i : m.indices)
        if (i >= n) return false;
    return true;
}

// Each face gets its own four vertices, since a corner shared by three faces would need three
// normals at once. That makes 24 vertices, and 12 triangles when no side is close to zero.
MeshData MakeBox(const Vec3& size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    AddFace(m, {h.x, 0, 0}, x, y, size.z, size.y);
    AddFace(m, {-h.x, 0, 0}, -x, y, size.z, size.y);
    AddFace(m, {0, 0, h.z}, z, y, size.x, size.y);
    AddFace(m, {0, 0, -h.z}, -z, y, size.x, size.y);
    AddFace(m, {0, h.y, 0}, y, z, size.x, size.z);
    AddFace(m, {0, -h.y, 0}, -y, -z, size.x, size.z);
    return m;
}

MeshData MakeWedge(const Vec3& size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    AddFace(m, {0, -h.y, 0}, {0, -1, 0}, {0, 0, -1}, size.x, size.z);
    AddFace(m, {0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, size.x, size.y);
    // The slope runs from the bottom front edge to the top back edge through the middle of the
    // box, so its face is centred on the origin. For a size of (1, 3, 4) the normal is (0, 0.8,
    // -0.6), the up direction (0, 0.6, 0.8) and the length 5.
    const Vec3 slope = glm::normalize(Vec3(0, size.z, -size.y));
    const Vec3 upSlope = glm::normalize(Vec3(0, size.y, size.z));
    AddFace(m, {0, 0, 0}, slope, upSlope, size.x, std::sqrt(size.y * size.y + size.z * size.z));
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 n(side, 0, 0);
        const auto a = AddVertex(m, {side * h.x, -h.y, -h.z}, n, {0, 1});
        const auto b = AddVertex(m, {side * h.x, -h.y, h.z}, n, {1, 1});
        const auto c = AddVertex(m, {side * h.x, h.y, h.z}, n, {1, 0});
        // Both sides list their corners in the same order; AddTriangle swaps two of them on one
        // side so that each faces outward.
        AddTriangle(m, a, b, c);
    }
    return m;
}

MeshData MakeCylinder(float radius, float height, int segments) {
    MeshData m;
    const float hy = height * 0.5f;
    const auto ring = [&](float y) {
        const auto first = static_cast<std::uint32_t>(m.positions.size());
        // The seam column is stored twice, with u = 0 and u = 1; otherwise the last quad would
        // squeeze the whole texture backwards into its width.
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 dir(std::cos(a), 0, std::sin(a));
            AddVertex(m, dir * radius + Vec3(0, y, 0), dir,
                      {static_cast<float>(i) / static_cast<float>(segments), y > 0 ? 0.0f : 1.0f});
        }
        return first;
    };
    const auto bottom = ring(-hy);
    const auto top = ring(hy);
    for (int i = 0; i < segments; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        AddTriangle(m, bottom + k, top + k, top + k + 1);
        AddTriangle(m, bottom + k, top + k + 1, bottom + k + 1);
    }
    // The caps have rim vertices of their own because their normals point along y, not outward
    // like the wall's. With 24 segments that is 50 wall and 52 cap vertices.
    for (float side : {-1.0f, 1.0f}) AddCap(m, radius, segments, side * hy, {0, side, 0});
    return m;
}

MeshData MakeDisc(float radius, int segments) {
    MeshData m;
    AddCap(m, radius, segments, 0.0f, {0, 1, 0});
    return m;
}

MeshData MakeSphere(float radius, int segments, int rings) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * 2.0f * kPi;
            const Vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
            AddVertex(m, n * radius, n, {u, v});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto i = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            AddTriangle(m, i, i + row, i + row + 1);
            // In the first row i and i + 1 both sit on the pole, so this triangle has no area and
            // AddTriangle drops it.
            AddTriangle(m, i, i + row + 1, i + 1);
        }
    }
    return m;
}

MeshData MakePlane(const Vec2& size) {
    MeshData m;
    AddFace(m, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, size.x, size.y);
    return m;
}

MeshData MakeQuad(const Vec2& size) {
    MeshData m;
    AddFace(m, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, size.x, size.y);
    return m;
}

// `into` must already carry a normal, colour and UV for every position, or the new entries would
// line up with the wrong vertices. `part` may leave them out, but must be a different mesh, as the
// index loop runs to the end of its list while that of `into` grows.
void AppendMesh(MeshData& into, const MeshData& part, const Mat4& transform, const Vec4& tint) {
    const auto base = static_cast<std::uint32_t>(into.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: with a scale of (2,
    // 1, 1) the normal (0.71, 0.71, 0) becomes (0.35, 0.71, 0), and about (0.45, 0.89, 0) once
    // normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const std::size_t n = part.positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        into.positions.push_back(Vec3(transform * Vec4(part.positions[i], 1.0f)));
        const Vec3 normal = i < part.normals.size() ? normalMatrix * part.normals[i] : Vec3(0, 1, 0);
        const float len = glm::length(normal);
        into.normals.push_back(len > 0.0f ? normal / len : Vec3(0, 1, 0));
        into.colours.push_back((i < part.colours.size() ? part.colours[i] : Vec4(1.0f)) * tint);
        into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0.0f));
    }
    // A mirror turns the winding inside out; swap two corners to undo it.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const std::uint32_t a = part.indices[t], b = part.indices[t + 1], c = part.indices[t + 2];
        if (mirrored)
            into.indices.insert(into.indices.end(), {base + a, base + c, base + b});
        else
            into.indices.insert(into.indices.end(), {base + a, base + b, base + c});
    }
}

namespace {

// The mesh of the listed triangles (indices into `mesh`, three a triangle),
// with only the vertices they use, in their old order.
MeshData TrianglesOf(const MeshData& mesh, const std::vector<std::uint32_t>& indices) {
    constexpr std::uint32_t kUnused = ~0u;
    std::vector<std::uint32_t> moved(mesh.positions.size(), kUnused);
    // The 0 only marks a vertex as used; the loop below replaces it with the new index. With five
    // vertices and the triangle 4, 1, 3, the survivors 1, 3 and 4 become 0, 1 and 2, and the
    // triangle becomes 2, 0, 1.
    for (const std::uint32_t i : indices) moved[i] = 0;
    MeshData out;
    const auto copy = [](const auto& from, auto& to, std::size_t i) {
        if (!from.empty()) to.push_back(from[i]);
    };
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (moved[i] == kUnused) continue;
        moved[i] = static_cast<std::uint32_t>(out.positions.size());
        copy(mesh.positions, out.positions, i);
        copy(mesh.normals, out.normals, i);
        copy(mesh.colours, out.colours, i);
        copy(mesh.uvs, out.uvs, i);
    }
    out.indices.reserve(indices.size());
    for (const std::uint32_t i : indices) out.indices.push_back(moved[i]);
    return out;
}

}  // namespace

// `eyeLow` must not exceed `eyeHigh` on any axis, or the half size turns negative and faces in
// view are dropped.
void DropFacesHiddenFrom(MeshData& mesh, const Vec3& eyeLow, const Vec3& eyeHigh) {
    const Vec3 centre = 0.5f * (eyeLow + eyeHigh), half = 0.5f * (eyeHigh - eyeLow);
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.positions[mesh.indices[t]];
        const Vec3 front = glm::cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a);
        // How far the best placed eye lies in front: the plane test is linear
        // in the eye, so a corner of the box gives the most.
        const float best = glm::dot(front, centre - a) + glm::dot(glm::abs(front), half);
        // `front` is not normalised, so only the sign counts; edge-on and zero-area triangles come
        // to 0 and go. With eyes from z = -10 to 0, a unit `front` towards -z at z = 5 scores 10 +
        // 5 = 15 and stays, while one towards +z scores -10 + 5 = -5 and is dropped.
        if (best > 0.0f) kept.insert(kept.end(), mesh.indices.begin() + t, mesh.indices.begin() + t + 3);
    }
    mesh = TrianglesOf(mesh, kept);
}

void DropFacesInside(MeshData& mesh, const Vec3& low, const Vec3& high) {
    const auto inside = [&](std::uint32_t i) {
        const Vec3& p = mesh.positions[i];
        // The strict comparisons count a corner on the box's surface as outside, so a face flush
        // with the solid stays. As a box is convex, three corners inside mean the whole triangle
        // is.
        return glm::all(glm::greaterThan(p, low)) && glm::all(glm::lessThan(p, high));
    };
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (!inside(mesh.indices[t]) || !inside(mesh.indices[t + 1]) || !inside(mesh.indices[t + 2]))
            kept.insert(kept.end(), mesh.indices.begin() + t, mesh.indices.begin() + t + 3);
    mesh = TrianglesOf(mesh, kept);
}

void AppendBox(MeshData& into, const Vec3& size, const Vec3& centre, const Vec4& tint) {
    AppendMesh(into, MakeBox(size), Translation(centre), tint);
}

void AppendPanel(MeshData& into, const Vec3& centre, const Vec3& normal, float width, float height, const Vec4& tint) {
    Mat4 turn(1.0f);
    // The quad starts out facing -z, and the turns bring it to +x, -x or +y, the last with its
    // height along z. Any other normal leaves it facing -z.
    if (normal.x > 0.5f) turn = glm::rotate(Mat4(1.0f), glm::radians(-90.0f), Vec3(0, 1, 0));
    else if (normal.x < -0.5f) turn = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0));
    else if (normal.y > 0.5f) turn = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));
    AppendMesh(into, MakeQuad({width, height}), Translation(centre) * turn, tint);
}

}  // namespace lw
