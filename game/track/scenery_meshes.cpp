// Scenery built from boxes and flat faces with vertex colours. Buildings are
// drawn from a small seeded generator, so each chunk kind keeps its own
// skyline; only faces the camera can see get windows.
#include "game/track/scenery_meshes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/track/chunk_content.h"

namespace lw {
namespace {

const Vec4 kSteel{0.7f, 0.72f, 0.75f, 1.0f};
const Vec4 kRed{0.85f, 0.12f, 0.1f, 1.0f};
const Vec4 kGlass{0.16f, 0.22f, 0.32f, 1.0f};
const Vec4 kLitWindow{1.0f, 0.86f, 0.45f, 1.0f};
const Vec4 kPavement{0.55f, 0.55f, 0.58f, 1.0f};

// Where the buildings start beyond each side wall.
constexpr float kStreetX = kSideWallX + 2.5f;

// A tiny deterministic generator: scenery must not draw on the world's
// random source, which would change the runs.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Real(float low, float high) {
        state_ = state_ * 1664525u + 1013904223u;
        return low + (high - low) * float(state_ >> 8) / float(1u << 24);
    }
    int Int(int low, int high) { return std::min(high - 1, low + int(Real(0.0f, float(high - low)))); }

private:
    std::uint32_t state_;
};

// The faces laid on walls (windows, doors, stripes) go out before the walls
// they sit on, so the wall behind fails the depth test there instead of
// being shaded and then covered.
struct Parts {
    MeshData details;
    MeshData solids;

    MeshData Joined() {
        AppendMesh(details, solids);
        return std::move(details);
    }
};

void AddBox(Parts& into, const Vec3& size, const Vec3& centre, const Vec4& colour) {
    AppendBox(into.solids, size, centre, colour);
}

void AddPanel(Parts& into, const Vec3& centre, const Vec3& normal, float width, float height, const Vec4& colour) {
    AppendPanel(into.details, centre, normal, width, height, colour);
}

Vec4 Shade(const Vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The last building laid along one side of a chunk, nearest the camera of
// those still to come.
struct Row {
    bool any = false;
    float height = 0.0f;
    float depth = 0.0f;  // away from the track
};

// A building's box beside the track, the face toward the camera cut back to
// what can show. Behind a neighbour, across a gap of 0.4, only a strip by the
// street, what rises above the neighbour and what reaches beyond its back
// can be seen; the rest was the most shaded-over area of the scenery. A
// margin of a unit keeps every view ray through the gap, from any camera
// height, clear of the cut. The cut face keeps the box's side and top edges
// whole, so it meets the faces beside it without cracks.
void AddBuilding(Parts& m, Row& row, float side, const Vec3& size, const Vec3& centre, const Vec4& colour) {
    constexpr float kMargin = 1.0f;
    const float hiddenTop = row.any ? std::min(row.height, size.y) - kMargin : 0.0f;
    const float hiddenOut = row.any ? std::min(row.depth, size.x) - kMargin : 0.0f;
    row = {true, size.y, size.x};
    MeshData box = MakeBox(size);
    if (hiddenTop <= 0.0f || hiddenOut <= kMargin) {
        AppendMesh(m.solids, box, Translation(centre), colour);
        return;
    }
    std::vector<std::uint32_t> kept;
    for (std::size_t t = 0; t + 2 < box.indices.size(); t += 3)
        if (box.normals[box.indices[t]].z > -0.5f)
            for (std::size_t k = 0; k < 3; ++k) kept.push_back(box.indices[t + k]);
    box.indices = std::move(kept);
    // The face as a U round the hidden part, in the box's own space: from the
    // street (x0) outward (x3), from the ground up.
    const Vec3 h = size * 0.5f;
    const float x0 = -side * h.x, x1 = x0 + side * kMargin, x2 = x0 + side * hiddenOut, x3 = side * h.x;
    const float cutY = -h.y + hiddenTop;
    const Vec2 corners[] = {{x0, -h.y}, {x1, -h.y}, {x1, cutY}, {x2, cutY}, {x2, -h.y}, {x3, -h.y}, {x3, h.y}, {x0, h.y}};
    const auto first = static_cast<std::uint32_t>(box.positions.size());
    for (const Vec2& c : corners) {
        box.positions.emplace_back(c.x, c.y, -h.z);
        box.normals.emplace_back(0.0f, 0.0f, -1.0f);
        box.colours.emplace_back(1.0f);
        box.uvs.emplace_back(0.0f);
    }
    constexpr std::uint32_t kTriangles[][3] = {{0, 1, 2}, {0, 2, 7}, {7, 2, 3}, {7, 3, 6}, {3, 4, 5}, {3, 5, 6}};
    for (const auto& t : kTriangles) {
        const Vec2 a = corners[t[0]], b = corners[t[1]], c = corners[t[2]];
        // Wound to face -z whichever way x runs.
        const bool flip = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f;
        box.indices.insert(box.indices.end(), {first + t[0], first + (flip ? t[2] : t[1]), first + (flip ? t[1] : t[2])});
    }
    AppendMesh(m.solids, box, Translation(centre), colour);
}

// A grid of windows on the face of a building that looks at the track.
void AddWindows(Parts& m, float faceX, float faceNormal, float z0, float z1, float bottom, float top,
                float floorHeight, Dice& dice) {
    const int floors = std::max(1, int((top - bottom) / floorHeight));
    const int columns = std::max(1, int((z1 - z0) / 2.4f));
    const float colWidth = (z1 - z0) / float(columns);
    for (int f = 0; f < floors; ++f) {
        const float y = bottom + floorHeight * (float(f) + 0.55f);
        for (int c = 0; c < columns; ++c) {
            const float z = z0 + colWidth * (float(c) + 0.5f);
            const Vec4 colour = dice.Real(0.0f, 1.0f) < 0.22f ? kLitWindow : kGlass;
            AddPanel(m, {faceX + 0.03f * faceNormal, y, z}, {faceNormal, 0, 0}, colWidth * 0.55f,
                     floorHeight * 0.5f, colour);
        }
    }
}

const Vec4 kCityColours[] = {{0.86f, 0.55f, 0.42f, 1}, {0.55f, 0.66f, 0.78f, 1}, {0.9f, 0.8f, 0.55f, 1},
                             {0.62f, 0.75f, 0.6f, 1},  {0.8f, 0.62f, 0.7f, 1},  {0.7f, 0.7f, 0.72f, 1}};
const Vec4 kTownColours[] = {{0.66f, 0.33f, 0.25f, 1}, {0.75f, 0.45f, 0.3f, 1}, {0.58f, 0.3f, 0.28f, 1},
                             {0.85f, 0.75f, 0.6f, 1}};
const Vec4 kContainerColours[] = {{0.8f, 0.25f, 0.2f, 1}, {0.2f, 0.45f, 0.75f, 1}, {0.9f, 0.6f, 0.15f, 1},
                                  {0.25f, 0.6f, 0.35f, 1}};

void CityBlock(Parts& m, Row& row, float side, float z0, float z1, Dice& dice) {
    const float depth = dice.Real(8.0f, 12.0f);
    const float height = dice.Real(9.0f, 26.0f);
    const Vec4 colour = kCityColours[dice.Int(0, 6)];
    const float inner = side * kStreetX;
    const float cx = inner + side * 0.5f * depth;
    const float zc = 0.5f * (z0 + z1), len = z1 - z0 - 0.4f;
    AddBuilding(m, row, side, {depth, height, len}, {cx, 0.5f * height, zc}, colour);
    // The roof's rim and a box on it: water tank or lift room.
    AddBox(m, {depth + 0.4f, 0.5f, len + 0.4f}, {cx, height + 0.25f, zc}, Shade(colour, 0.7f));
    if (dice.Real(0.0f, 1.0f) < 0.7f)
        AddBox(m, {2.5f, 2.0f, 2.5f}, {cx + side * dice.Real(-1.0f, 2.0f), height + 1.5f, zc}, Shade(colour, 0.55f));
    // A shop front at street level, windows above.
    AddPanel(m, {inner - side * 0.03f, 1.6f, zc}, {-side, 0, 0}, len * 0.8f, 2.4f, Shade(kGlass, 1.4f));
    AddBox(m, {0.8f, 0.3f, len * 0.9f}, {inner - side * 0.3f, 3.1f, zc}, kCityColours[dice.Int(0, 6)]);
    AddWindows(m, inner, -side, z0 + 0.4f, z1 - 0.4f, 3.6f, height - 0.6f, 3.0f, dice);
}

void YardBlock(Parts& m, Row& row, float side, float z0, float z1, Dice& dice) {
    const float inner = side * kStreetX;
    const float zc = 0.5f * (z0 + z1), len = z1 - z0 - 0.4f;
    if (dice.Real(0.0f, 1.0f) < 0.45f) {
        // A stack of containers by the track.
        const int stacks = dice.Int(1, 4);
        for (int s = 0; s < stacks; ++s) {
            const float x = inner + side * (1.5f + 2.8f * float(s));
            const int high = dice.Int(1, 4);
            for (int h = 0; h < high; ++h) {
                const Vec4 colour = kContainerColours[dice.Int(0, 4)];
                AddBox(m, {2.5f, 2.5f, len}, {x, 1.25f + 2.55f * float(h), zc}, colour);
                for (float zr = z0 + 1.0f; zr < z1 - 0.8f; zr += 1.2f)
                    AddPanel(m, {x - side * 1.27f, 1.25f + 2.55f * float(h), zr}, {-side, 0, 0}, 0.25f, 2.2f,
                             Shade(colour, 0.75f));
            }
        }
        row = {};
        return;
    }
    const float depth = dice.Real(12.0f, 16.0f);
    const float height = dice.Real(6.0f, 10.0f);
    const Vec4 colour = dice.Real(0.0f, 1.0f) < 0.5f ? Vec4(0.62f, 0.64f, 0.66f, 1) : Vec4(0.72f, 0.66f, 0.52f, 1);
    const float cx = inner + side * 0.5f * depth;
    AddBuilding(m, row, side, {depth, height, len}, {cx, 0.5f * height, zc}, colour);
    AddBox(m, {depth + 0.6f, 0.4f, len + 0.6f}, {cx, height + 0.2f, zc}, Shade(colour, 0.6f));
    // A wide door, a stripe along the wall and a row of high windows.
    AddPanel(m, {inner - side * 0.03f, 2.2f, zc}, {-side, 0, 0}, std::min(len * 0.5f, 6.0f), 4.4f,
             Vec4(0.35f, 0.38f, 0.4f, 1));
    AddPanel(m, {inner - side * 0.03f, height - 1.4f, zc}, {-side, 0, 0}, len, 0.5f, Vec4(0.95f, 0.75f, 0.1f, 1));
    AddWindows(m, inner, -side, z0 + 0.4f, z1 - 0.4f, height - 3.2f, height - 1.8f, 1.4f, dice);
}

void TownBlock(Parts& m, Row& row, float side, float z0, float z1, Dice& dice) {
    const float depth = dice.Real(7.0f, 9.0f);
    const float height = dice.Real(8.0f, 13.0f);
    const Vec4 colour = kTownColours[dice.Int(0, 4)];
    const float inner = side * kStreetX;
    const float cx = inner + side * 0.5f * depth;
    const float zc = 0.5f * (z0 + z1), len = z1 - z0 - 0.3f;
    AddBuilding(m, row, side, {depth, height, len}, {cx, 0.5f * height, zc}, colour);
    // A pitched roof: a wedge rising away from the track, its ridge far side.
    const float roof = dice.Real(2.0f, 3.5f);
    const Mat4 turn = glm::rotate(Mat4(1.0f), glm::radians(side * 90.0f), Vec3(0, 1, 0));
    AppendMesh(m.solids, MakeWedge({len, roof, depth}), Translation({cx, height + 0.5f * roof, zc}) * turn,
               Vec4(0.45f, 0.2f, 0.16f, 1));
    if (dice.Real(0.0f, 1.0f) < 0.6f)
        AddBox(m, {0.8f, 2.0f, 0.8f}, {cx + side * 1.5f, height + roof, zc + dice.Real(-1.5f, 1.5f)},
               Shade(colour, 0.6f));
    AddBox(m, {0.6f, 0.35f, len}, {inner - side * 0.2f, 3.2f, zc}, Shade(colour, 1.25f));
    AddWindows(m, inner, -side, z0 + 0.3f, z1 - 0.3f, 0.6f, height - 0.4f, 3.2f, dice);
}

void TrackBed(Parts& m, float length) {
    AddBox(m, {2.0f * kSideWallX, 1.0f, length}, {0.0f, -0.5f, 0.0f}, Vec4(0.5f, 0.42f, 0.35f, 1));
    const Vec4 sleeper(0.35f, 0.25f, 0.18f, 1);
    for (int lane = -1; lane <= 1; ++lane) {
        const float x = kLaneWidth * float(lane);
        // A sleeper shows only its top and the face toward the hero.
        for (float z = -0.5f * length + 1.0f; z < 0.5f * length; z += 2.5f) {
            AddPanel(m, {x, 0.13f, z}, {0, 1, 0}, 3.2f, 0.5f, sleeper);
            AddPanel(m, {x, 0.065f, z - 0.25f}, {0, 0, -1}, 3.2f, 0.13f, Shade(sleeper, 0.8f));
        }
        for (float side : {-0.75f, 0.75f})
            AppendMesh(m.details, MakeBox({0.2f, 0.25f, length}), Translation({x + side, 0.2f, 0.0f}), kSteel);
    }
}

void SideWall(Parts& m, float side, float length, SceneryStyle style) {
    const Vec4 wall = style == SceneryStyle::town ? Vec4(0.72f, 0.5f, 0.38f, 1) : Vec4(0.75f, 0.7f, 0.6f, 1);
    AddBox(m, {0.6f, 3.0f, length}, {side * kSideWallX, 1.5f, 0.0f}, wall);
    AppendMesh(m.details, MakeBox({0.7f, 0.3f, length}), Translation({side * kSideWallX, 3.0f, 0.0f}), kRed);
    // The pavement between the wall and the houses, after the wall: seen
    // from the track it lies wholly behind it, so it fails the depth test
    // there instead of being shaded and then covered.
    AppendPanel(m.solids, {side * 0.5f * (kSideWallX + kStreetX), 0.02f, 0.0f}, {0, 1, 0}, kStreetX - kSideWallX,
                length, kPavement);
    // Posts along the wall break up its length.
    for (float z = -0.5f * length + 4.0f; z < 0.5f * length; z += 8.0f)
        AppendMesh(m.details, MakeBox({0.75f, 3.2f, 0.5f}), Translation({side * kSideWallX, 1.6f, z}), Shade(wall, 0.8f));
}

// A puff of cloud: an ellipse half as tall as it is wide.
struct Puff {
    Vec2 centre;
    float radius = 0.0f;
};

// How far from `from` along `dir` the puff's outline lies; 0 when the ray
// misses it.
float OutlineAlong(const Puff& puff, const Vec2& from, const Vec2& dir) {
    constexpr float kFlat = 0.55f;
    const Vec2 o = (from - puff.centre) / Vec2(1.0f, kFlat);
    const Vec2 d = dir / Vec2(1.0f, kFlat);
    const float a = glm::dot(d, d), b = 2.0f * glm::dot(o, d), c = glm::dot(o, o) - puff.radius * puff.radius;
    const float disc = b * b - 4.0f * a * c;
    return disc < 0.0f ? 0.0f : std::max((-b + std::sqrt(disc)) / (2.0f * a), 0.0f);
}

// The puffs as one fan round the outline of their union, seen from their
// middle, facing the camera at depth `z`.
void AddCloud(MeshData& into, const Puff (&puffs)[4], float z, const Vec4& colour) {
    constexpr int kSegments = 28;
    Vec2 middle{0.0f};
    for (const Puff& p : puffs) middle += p.centre * 0.25f;
    const auto first = static_cast<std::uint32_t>(into.positions.size());
    const auto vertex = [&](const Vec2& at) {
        into.positions.emplace_back(at.x, at.y, z);
        into.normals.emplace_back(0.0f, 0.0f, -1.0f);
        into.colours.push_back(colour);
        into.uvs.emplace_back(0.0f);
    };
    vertex(middle);
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * 3.14159265f * float(i) / float(kSegments);
        const Vec2 dir(std::cos(a), std::sin(a));
        float reach = 0.0f;
        for (const Puff& p : puffs) reach = std::max(reach, OutlineAlong(p, middle, dir));
        vertex(middle + dir * reach);
    }
    // Wound clockwise as the camera sees it, like every front face.
    for (int i = 0; i < kSegments; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        into.indices.insert(into.indices.end(), {first, first + 1 + (k + 1) % kSegments, first + 1 + k});
    }
}

}  // namespace

std::uint32_t ScenerySeed(const char* code) {
    std::uint32_t h = 2166136261u;
    for (const char* c = code; *c; ++c) h = (h ^ std::uint32_t(std::uint8_t(*c))) * 16777619u;
    return h;
}

MeshData BuildScenery(float length, SceneryStyle style, std::uint32_t seed) {
    Parts m;
    TrackBed(m, length);
    Dice dice(seed);
    for (const float side : {-1.0f, 1.0f}) {
        SideWall(m, side, length, style);
        // Buildings edge to edge along the chunk; a chunk's last one ends at its end.
        float z = -0.5f * length;
        Row row;  // the neighbour in the chunk before is not known: the first shows its whole front
        while (z < 0.5f * length - 2.0f) {
            const float next = std::min(z + dice.Real(6.0f, 13.0f), 0.5f * length);
            switch (style) {
                case SceneryStyle::city: CityBlock(m, row, side, z, next, dice); break;
                case SceneryStyle::yard: YardBlock(m, row, side, z, next, dice); break;
                case SceneryStyle::town: TownBlock(m, row, side, z, next, dice); break;
            }
            z = next;
        }
    }
    return m.Joined();
}

MeshData BuildSky(float distance, float width) {
    Parts m;
    // Rows of the gradient from the horizon to above the top of the view.
    // Under the horizon the sky is one colour, the clear colour: a band there
    // would cost the rasteriser a third of the screen behind the track.
    const Vec4 high{0.3f, 0.55f, 0.92f, 1};
    const float rows[] = {0.0f, 0.12f, 0.3f, 0.55f, 0.9f};
    for (std::size_t i = 0; i + 1 < std::size(rows); ++i) {
        const float y0 = rows[i] * distance, y1 = rows[i + 1] * distance;
        const float t0 = std::clamp(rows[i] / 0.55f, 0.0f, 1.0f), t1 = std::clamp(rows[i + 1] / 0.55f, 0.0f, 1.0f);
        MeshData band = MakeQuad({width, y1 - y0});
        // The quad's lower corners take one colour, the upper the other.
        for (std::size_t v = 0; v < band.positions.size(); ++v)
            band.colours[v] = band.positions[v].y < 0.0f ? glm::mix(kSkyHorizon, high, t0) : glm::mix(kSkyHorizon, high, t1);
        AppendMesh(m.solids, band, Translation({0.0f, 0.5f * (y0 + y1), 0.0f}));
    }
    // Clouds just in front of the sky, each four flat puffs drawn as one
    // face round their outline: overlapping discs were shaded over and over.
    Dice dice(7u);
    for (int c = 0; c < 9; ++c) {
        const float cx = dice.Real(-0.45f, 0.45f) * width;
        const float cy = dice.Real(0.06f, 0.4f) * distance;
        const float size = dice.Real(0.04f, 0.08f) * distance;
        Puff puffs[4];
        for (int p = 0; p < 4; ++p) {
            puffs[p].centre = {cx + size * (float(p) - 1.5f) * 0.8f, cy + size * dice.Real(-0.1f, 0.25f)};
            puffs[p].radius = size * dice.Real(0.6f, 1.0f);
        }
        AddCloud(m.details, puffs, -5.0f - float(c), Vec4(0.97f, 0.98f, 1.0f, 1));
    }
    return m.Joined();
}

}  // namespace lw
