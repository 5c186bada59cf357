// Primitive builders and mesh merging: counts, unit normals, outward winding
// (as the signed volume of closed shapes shows), transformed merges and the
// dropping of faces no eye can see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/mesh_data.h"

namespace lw {
namespace {

// Used for the ideal volumes of the cylinder and the sphere.
constexpr float kPi = 3.14159265f;

// Positive for a closed mesh whose faces point outward.
float SignedVolume(const MeshData& m) {
    // Adds up the tetrahedra that join each triangle to the origin. Faces turned away from the
    // origin add volume and faces turned toward it subtract, so for a closed mesh the sum is the
    // enclosed volume wherever the origin lies. For the 2 by 4 by 6 box each of the six faces
    // gives 8, in all 48. Reversed winding flips the sign.
    float v = 0.0f;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3& a = m.positions[m.indices[t]];
        const Vec3& b = m.positions[m.indices[t + 1]];
        const Vec3& c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

// Every triangle faces the way its corners' normals say.
void ExpectWindingMatchesNormals(const MeshData& m, const std::string& name) {
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const auto a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // The cross product points to the side from which the corners run counter-clockwise. The
        // three normals are summed because on a round shape they differ, and one alone could lean
        // further from the face. A triangle without area gives zero and fails too.
        const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        const Vec3 normal = m.normals[a] + m.normals[b] + m.normals[c];
        ASSERT_GT(glm::dot(face, normal), 0.0f) << name << ": triangle " << t / 3 << " is wound inside out";
    }
}

// One row of the table below. The half extent assumes a shape centred on the origin, and the
// volume tolerance is absolute, wider for round shapes because their flat facets cut inside the
// true surface.
struct Shape {
    std::string name;
    std::function<MeshData()> build;
    std::size_t vertices;
    std::size_t triangles;
    Vec3 halfExtent;
    float volume;  // 0 for open shapes
    float volumeTolerance;
};

class MeshBuilderTest : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshBuilderTest, CountsNormalsWindingAndExtent) {
    const Shape& s = GetParam();
    const MeshData m = s.build();
    // Fatal and first, because the winding and volume helpers use the indices without checking
    // them.
    ASSERT_TRUE(IsValidMesh(m)) << s.name;
    EXPECT_EQ(m.VertexCount(), s.vertices) << s.name;
    EXPECT_EQ(m.TriangleCount(), s.triangles) << s.name;
    // IsValidMesh accepts empty normals, colours and uvs, so these lines are what show that the
    // builders fill them.
    EXPECT_EQ(m.normals.size(), m.VertexCount());
    EXPECT_EQ(m.colours.size(), m.VertexCount());
    EXPECT_EQ(m.uvs.size(), m.VertexCount());
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f) << s.name;
    ExpectWindingMatchesNormals(m, s.name);

    // The starting bounds are inverted and far apart, so the first position replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Checking both ends against the same half extent also proves the shape is centred. Flat
    // shapes have 0 on one axis.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], s.halfExtent[axis], 1e-5f) << s.name << " axis " << axis;
        EXPECT_NEAR(lo[axis], -s.halfExtent[axis], 1e-5f) << s.name << " axis " << axis;
    }
    if (s.volume > 0.0f) {
        EXPECT_NEAR(SignedVolume(m), s.volume, s.volumeTolerance) << s.name;
    }
}

// The counts follow from vertices not being shared where normals differ: a box takes 6 * 4 = 24.
// The cylinder has 65 columns for 64 segments because the seam is doubled, and each cap adds a
// centre and a 65-point rim. The sphere loses one triangle per segment at each pole, hence 2 * 48
// * 32 - 2 * 48. The names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuilderTest,
    ::testing::Values(
        Shape{"box", [] { return MakeBox({2, 4, 6}); }, 24, 12, {1, 2, 3}, 48.0f, 1e-4f},
        Shape{"wedge", [] { return MakeWedge({2, 1, 4}); }, 18, 8, {1, 0.5f, 2}, 4.0f, 1e-4f},
        // A 64-gon holds a little less than the true circle.
        Shape{"cylinder", [] { return MakeCylinder(1.0f, 2.0f, 64); }, 2 * 65 + 2 * 66, 4 * 64, {1, 1, 1}, 2.0f * kPi, 0.02f},
        Shape{"sphere", [] { return MakeSphere(1.0f, 48, 32); }, 49 * 33, 2 * 48 * 32 - 2 * 48, {1, 1, 1},
              4.0f / 3.0f * kPi, 0.05f},
        Shape{"disc", [] { return MakeDisc(1.0f, 64); }, 66, 64, {1, 0, 1}, 0.0f, 0.0f},
        Shape{"plane", [] { return MakePlane({4, 2}); }, 4, 2, {2, 0, 1}, 0.0f, 0.0f},
        Shape{"quad", [] { return MakeQuad({4, 2}); }, 4, 2, {2, 1, 0}, 0.0f, 0.0f}),
    [](const auto& info) { return info.param.name; });

// Plane and disc lie flat and face up, while a quad stands upright and faces minus z.
TEST(MeshBuilderTest, FlatShapesFaceTheirDocumentedWay) {
    EXPECT_EQ(MakePlane({1, 1}).normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(MakeDisc(1.0f).normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(MakeQuad({1, 1}).normals[0], Vec3(0, 0, -1));
}

TEST(MeshBuilderTest, WedgeRisesTowardTheBack) {
    const MeshData w = MakeWedge({1, 1, 1});
    // The wedge is centred, so its height runs from -0.5 to 0.5 and a positive y picks out the top
    // edge alone.
    for (const Vec3& p : w.positions)
        if (p.y > 0.0f) {
            EXPECT_FLOAT_EQ(p.z, 0.5f) << "only the back edge reaches full height";
        }
}

TEST(AppendMeshTest, MovesPositionsTurnsNormalsAndOffsetsIndices) {
    // The target starts with a box so that the appended indices need a real offset; with an empty
    // target a missing offset would go unnoticed.
    MeshData merged = MakeBox({1, 1, 1});
    const std::size_t firstVertices = merged.VertexCount();
    // Applied right to left: scale, turn, then move. The plane corner (0.5, 0, 0.5) goes to (1, 0,
    // 0.5), then (0.5, 0, -1), then (10.5, 0, -1).
    const Mat4 transform = glm::rotate(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)), glm::radians(90.0f), Vec3(0, 1, 0)) *
                           glm::scale(Mat4(1.0f), Vec3(2, 1, 1));
    const MeshData plane = MakePlane({1, 1});
    AppendMesh(merged, plane, transform, Vec4(1, 0, 0, 0.5f));

    ASSERT_TRUE(IsValidMesh(merged));
    ASSERT_EQ(merged.VertexCount(), firstVertices + 4);
    for (std::size_t i = 0; i < plane.VertexCount(); ++i) {
        const Vec3 expected = Vec3(transform * Vec4(plane.positions[i], 1.0f));
        const Vec3 got = merged.positions[firstVertices + i];
        EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(merged.normals[firstVertices + i]), 1.0f, 1e-5f);
        EXPECT_EQ(merged.colours[firstVertices + i], Vec4(1, 0, 0, 0.5f));
    }
    // Neither a turn about y nor a stretch in the plane tilts an upward normal.
    EXPECT_NEAR(glm::distance(merged.normals[firstVertices], Vec3(0, 1, 0)), 0.0f, 1e-5f);
    // The box uses 12 * 3 = 36 indices, so from here on they belong to the plane and must point
    // past the box's 24 vertices.
    for (std::size_t k = 36; k < merged.indices.size(); ++k) EXPECT_GE(merged.indices[k], firstVertices);
    ExpectWindingMatchesNormals(merged, "merged");
}

// Non-uniform scale must bend normals by the inverse transpose, not the matrix itself.
TEST(AppendMeshTest, NonUniformScaleKeepsNormalsPerpendicular) {
    MeshData merged;
    // The 40 degree turn before the stretch is what gives the test its force. Stretched straight
    // along x, every wedge normal would keep its direction even if multiplied by the plain matrix,
    // since each lies either along x or wholly across it.
    const Mat4 shear = glm::rotate(Mat4(1.0f), glm::radians(30.0f), Vec3(0, 0, 1)) * glm::scale(Mat4(1.0f), Vec3(5, 1, 1)) *
                       glm::rotate(Mat4(1.0f), glm::radians(40.0f), Vec3(0, 0, 1));
    AppendMesh(merged, MakeWedge({1, 1, 1}), shear);
    for (std::size_t t = 0; t < merged.indices.size(); t += 3) {
        const auto a = merged.indices[t], b = merged.indices[t + 1], c = merged.indices[t + 2];
        const Vec3 face = glm::normalize(glm::cross(merged.positions[b] - merged.positions[a],
                                                    merged.positions[c] - merged.positions[a]));
        // Wedge faces are flat, so one corner's normal stands for the whole triangle and must
        // match the geometric one.
        EXPECT_NEAR(glm::dot(face, merged.normals[a]), 1.0f, 1e-4f) << "triangle " << t / 3;
    }
}

TEST(AppendMeshTest, MirroringKeepsFacesOutward) {
    MeshData mirrored;
    // A negative scale on one axis reverses the winding, so the merge has to swap corners back.
    // Otherwise the volume would come out as -6 instead of 1 * 2 * 3 = 6.
    AppendMesh(mirrored, MakeBox({1, 2, 3}), glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    EXPECT_NEAR(SignedVolume(mirrored), 6.0f, 1e-4f);
    ExpectWindingMatchesNormals(mirrored, "mirrored box");
}

TEST(AppendMeshTest, FillsDefaultsForMissingArrays) {
    // Only positions and indices are given. Without filled-in colours and uvs, those arrays would
    // fall out of step with the positions once a mesh that has them was appended.
    MeshData bare;
    bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.indices = {0, 1, 2};
    MeshData merged;
    AppendMesh(merged, bare);
    EXPECT_TRUE(IsValidMesh(merged));
    EXPECT_EQ(merged.colours.size(), 3u);
    EXPECT_EQ(merged.uvs.size(), 3u);
}

// The faces of a unit box (centred at the origin) that survive, by the
// outward normal of each, for eye boxes placed around it.
TEST(DropFacesHiddenFromTest, KeepsEveryFaceSomeEyeCanSee) {
    struct Case {
        const char* what;
        Vec3 eyeLow, eyeHigh;
        std::vector<Vec3> kept;
    };
    // A face stays if some point of the eye box lies strictly in front of its plane. In the first
    // case x ends at -2, beyond the left face at -0.5 but never past the right one at 0.5. In the
    // third the eyes reach y = 0.5, exactly the top's plane, so the top goes.
    const Case cases[] = {
        {"eyes above and left, anywhere along z", {-9, 2, -99}, {-2, 5, 99}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}}},
        {"one eye straight in front", {0, 0, -5}, {0, 0, -5}, {{0, 0, -1}}},
        {"eyes level with the top see it edge on only", {-0.4f, 0.5f, -9}, {0.4f, 0.5f, -2}, {{0, 0, -1}}},
        {"eyes round the box see all", {-5, -5, -5}, {5, 5, 5},
         {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}},
    };
    for (const Case& c : cases) {
        MeshData box = MakeBox({1, 1, 1});
        // A uniform colour unlike opaque white shows whether rebuilding the vertex list carries
        // the data over or fills in defaults.
        for (Vec4& colour : box.colours) colour = Vec4(0.5f);
        DropFacesHiddenFrom(box, c.eyeLow, c.eyeHigh);
        ASSERT_TRUE(IsValidMesh(box)) << c.what;
        // Together with the normal check below this fixes the exact set: each box face is two
        // triangles on four vertices of its own, so a right count of allowed normals leaves no
        // wanted face out.
        EXPECT_EQ(box.TriangleCount(), 2 * c.kept.size()) << c.what;
        EXPECT_EQ(box.VertexCount(), 4 * c.kept.size()) << c.what << ": unused vertices go";
        for (std::size_t t = 0; t < box.indices.size(); t += 3) {
            const Vec3 n = box.normals[box.indices[t]];
            EXPECT_NE(std::find(c.kept.begin(), c.kept.end(), n), c.kept.end())
                << c.what << ": kept a face toward (" << n.x << "," << n.y << "," << n.z << ")";
            EXPECT_EQ(box.colours[box.indices[t]], Vec4(0.5f)) << c.what << ": vertices keep their own data";
        }
        ExpectWindingMatchesNormals(box, c.what);
    }
}

TEST(DropFacesInsideTest, DropsOnlyWhatIsSunkWhollyIntoTheSolid) {
    struct Case {
        const char* what;
        Vec3 low, high;
        std::size_t triangles;
    };
    // Lying on the solid's surface does not count as inside, so a solid of the box's own size
    // drops nothing. In the third case the solid begins at z = 0: the back face at 0.5 is within
    // it, but the sides cross z = 0 and stay, leaving 12 - 2 = 10.
    const Case cases[] = {
        {"a solid round the whole box", {-1, -1, -1}, {1, 1, 1}, 0},
        {"a solid the box's own size: its faces lie on the surface", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 12},
        {"a solid the back half sinks into: only the back face goes", {-1, -1, 0}, {1, 1, 1}, 10},
        {"a solid the box stands clear of", {2, 2, 2}, {3, 3, 3}, 12},
    };
    for (const Case& c : cases) {
        MeshData box = MakeBox({1, 1, 1});
        DropFacesInside(box, c.low, c.high);
        ASSERT_TRUE(IsValidMesh(box)) << c.what;
        EXPECT_EQ(box.TriangleCount(), c.triangles) << c.what;
        // Four vertices for every two triangles, so twice the triangle count, and zero when the
        // whole box is gone.
        EXPECT_EQ(box.VertexCount(), 2 * c.triangles) << c.what << ": unused vertices go";
    }
    // A lamp half sunk into a wall behind it keeps every triangle in front.
    const MeshData whole = MakeSphere(1.0f, 8, 6);
    MeshData lamp = whole;
    // The solid begins slightly behind the sphere's middle, at z = 0.05, so a triangle with a
    // corner in front of z = 0 reaches out of it and must stay.
    DropFacesInside(lamp, {-2, -2, 0.05f}, {2, 2, 2});
    // Counts a triangle once if at least one of its corners is in front.
    const auto inFront = [](const MeshData& m) {
        std::size_t n = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
            n += m.positions[m.indices[t]].z < 0.0f || m.positions[m.indices[t + 1]].z < 0.0f ||
                 m.positions[m.indices[t + 2]].z < 0.0f;
        return n;
    };
    // Makes sure something was dropped; otherwise the equal counts below would hold even if the
    // call did nothing.
    EXPECT_LT(lamp.TriangleCount(), whole.TriangleCount());
    EXPECT_EQ(inFront(lamp), inFront(whole));
    ExpectWindingMatchesNormals(lamp, "lamp");
}

TEST(IsValidMeshTest, RejectsBrokenArrays) {
    struct Case {
        const char* what;
        std::function<void(MeshData&)> breakIt;
        bool valid;
    };
    // The box has 24 vertices, so the index set to positions.size() is 24, one past the last.
    // Optional arrays may be empty, but one that is present must match the positions exactly, and
    // the index count must divide by three.
    const Case cases[] = {
        {"untouched box", [](MeshData&) {}, true},
        {"optional arrays left empty", [](MeshData& m) { m.colours.clear(); m.uvs.clear(); m.normals.clear(); }, true},
        {"one normal short", [](MeshData& m) { m.normals.pop_back(); }, false},
        {"index past the end", [](MeshData& m) { m.indices[5] = static_cast<std::uint32_t>(m.positions.size()); }, false},
        {"half a triangle", [](MeshData& m) { m.indices.pop_back(); }, false},
    };
    for (const Case& c : cases) {
        // A new box for each case, so one kind of damage cannot carry over into the next.
        MeshData m = MakeBox({1, 1, 1});
        c.breakIt(m);
        EXPECT_EQ(IsValidMesh(m), c.valid) << c.what;
    }
}

}  // namespace
}  // namespace lw
