// Separating-axis test of two oriented boxes, with the contact manifold
// clipped from the incident face (face contacts) or edge closest points.
#include "engine/physics/box_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace lw {

namespace {

// Face axes win over edge axes unless clearly better, and a's faces over
// b's, so resting contacts keep one stable normal from step to step.
constexpr float kFaceRelativeTolerance = 0.98f;
constexpr float kFaceAbsoluteTolerance = 0.001f;
// Separations are negative in overlap, so scaling by less than one and adding a little raises the
// bar. With the best face at -0.1, an edge axis must exceed -0.085 to win, while b's face would
// need only -0.097 against a's.
constexpr float kEdgeRelativeTolerance = 0.95f;
constexpr float kEdgeAbsoluteTolerance = 0.01f;
// Edges closer to parallel than this have a cross product too short to give a dependable
// direction.
constexpr float kParallelEpsilon = 1e-5f;

enum class AxisKind { faceA, faceB, edge };

struct Axis {
    AxisKind kind = AxisKind::faceA;
    int indexA = 0;
    int indexB = 0;
    glm::vec3 direction{0.0f};  // unit, from b toward a
    // Lowest possible start, so the first axis evaluated replaces it. If every edge pair is
    // parallel the edge candidate stays here and cannot win.
    float separation = -std::numeric_limits<float>::infinity();
};

// Half the length of the box's shadow on a unit axis. The absolute values pick the corner farthest
// along the axis, whichever way the box's own axes point.
float Radius(const Obb& box, const glm::vec3& axis) {
    return box.half.x * std::abs(glm::dot(box.axes[0], axis)) + box.half.y * std::abs(glm::dot(box.axes[1], axis)) +
           box.half.z * std::abs(glm::dot(box.axes[2], axis));
}

// Gap between the two shadows on one axis, which must be unit length. Cubes of half size 0.5 with
// centres 0.9 apart along x give 0.9 - 0.5 - 0.5 = -0.1, an overlap of 0.1.
Axis Evaluate(AxisKind kind, int indexA, int indexB, glm::vec3 axis, const Obb& a, const Obb& b) {
    const glm::vec3 offset = a.centre - b.centre;
    float along = glm::dot(offset, axis);
    // Flipping the axis with its sign keeps every direction pointing from b toward a, which the
    // contact code relies on.
    if (along < 0.0f) {
        axis = -axis;
        along = -along;
    }
    return Axis{kind, indexA, indexB, axis, along - Radius(a, axis) - Radius(b, axis)};
}

using Polygon = ContactPoints;

// Keeps the part of the polygon where dot(normal, p) <= limit.
Polygon ClipPolygon(const Polygon& input, const glm::vec3& normal, float limit) {
    Polygon output;
    for (size_t i = 0; i < input.size(); ++i) {
        const glm::vec3& from = input[i];
        const glm::vec3& to = input[(i + 1) % input.size()];
        const float dFrom = glm::dot(normal, from) - limit;
        const float dTo = glm::dot(normal, to) - limit;
        if (dFrom <= 0.0f) output.push_back(from);
        // Strict signs on both sides keep a corner lying exactly on the plane from being added
        // twice, and keep the divisor below from being zero. Distances of -1 and 3 cut the edge a
        // quarter of the way along.
        if ((dFrom < 0.0f && dTo > 0.0f) || (dFrom > 0.0f && dTo < 0.0f)) {
            output.push_back(from + (to - from) * (dFrom / (dFrom - dTo)));
        }
    }
    return output;
}

// Clips the incident face that most opposes refNormal against the sides of the reference face,
// then keeps what lies below that face or within margin above it. refNormal must point out of the
// reference box toward the incident one.
ContactPoints FaceContactPoints(const Obb& reference, int refAxis, const glm::vec3& refNormal, const Obb& incident,
                                float margin) {
    int incAxis = 0;
    float best = -1.0f;
    for (int m = 0; m < 3; ++m) {
        const float alignment = std::abs(glm::dot(incident.axes[m], refNormal));
        if (alignment > best) {
            best = alignment;
            incAxis = m;
        }
    }
    // Takes whichever of the two faces on this axis has its outward normal against refNormal, so
    // the face turned toward the reference box.
    const float facing = glm::dot(incident.axes[incAxis], refNormal) > 0.0f ? -1.0f : 1.0f;
    const glm::vec3 faceCentre = incident.centre + incident.axes[incAxis] * (facing * incident.half[incAxis]);
    const int p = (incAxis + 1) % 3;
    const int q = (incAxis + 2) % 3;
    const glm::vec3 u = incident.axes[p] * incident.half[p];
    const glm::vec3 v = incident.axes[q] * incident.half[q];
    // The corners run around the face in order, because clipping treats neighbours in the list as
    // edges.
    const glm::vec3 corners[] = {faceCentre + u + v, faceCentre - u + v, faceCentre - u - v, faceCentre + u - v};
    Polygon polygon;
    for (const glm::vec3& corner : corners) polygon.push_back(corner);

    // Only the four side planes clip here; the reference face itself is handled by the margin test
    // below. Each cut adds at most one corner to a convex polygon, so four can grow to eight.
    for (int e = 0; e < 3 && !polygon.empty(); ++e) {
        if (e == refAxis) continue;
        const glm::vec3& side = reference.axes[e];
        const float centreAlong = glm::dot(side, reference.centre);
        polygon = ClipPolygon(polygon, side, centreAlong + reference.half[e]);
        if (polygon.empty()) break;
        polygon = ClipPolygon(polygon, -side, -centreAlong + reference.half[e]);
    }

    const float facePlane = glm::dot(refNormal, reference.centre) + reference.half[refAxis];
    // Points go midway between the two surfaces, so they do not depend on
    // which box supplied the reference face.
    const auto midway = [&](const glm::vec3& point) {
        // With the face plane at 1.0 and a point at 0.8 along the normal, the result lies at 0.9.
        return point - refNormal * ((glm::dot(refNormal, point) - facePlane) * 0.5f);
    };
    ContactPoints points;
    for (const glm::vec3& point : polygon) {
        if (glm::dot(refNormal, point) - facePlane <= margin) points.push_back(midway(point));
    }
    if (points.empty()) {
        // Only reachable through rounding at grazing angles; the deepest incident
        // corner still says where the boxes meet.
        glm::vec3 deepest = faceCentre;
        float depth = std::numeric_limits<float>::infinity();
        for (const glm::vec3& corner : corners) {
            // refNormal leaves the reference box, so the smallest projection is the corner that
            // reaches farthest into it.
            const float d = glm::dot(refNormal, corner);
            if (d < depth) {
                depth = d;
                deepest = corner;
            }
        }
        points.push_back(midway(deepest));
    }
    return points;
}

// Closest points of segments p1-q1 and p2-q2.
std::array<glm::vec3, 2> ClosestOnSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                           const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    const float c = glm::dot(d1, r);
    const float b = glm::dot(d1, d2);
    const float denom = a * e - b * b;
    // Solves for the nearest points of the endless lines, with s held to its segment. Parallel
    // lines have no single answer and make the divisor vanish, so s starts at the first end.
    float s = denom > 1e-12f ? glm::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    float t = e > 1e-12f ? (b * s + f) / e : 0.0f;
    // Once t is held to an end of the second segment, the earlier s no longer fits and is solved
    // again for that end. For (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), t comes out as -0.5, becomes 0,
    // and s is 0.5.
    if (t < 0.0f) {
        t = 0.0f;
        s = a > 1e-12f ? glm::clamp(-c / a, 0.0f, 1.0f) : 0.0f;
    } else if (t > 1.0f) {
        t = 1.0f;
        s = a > 1e-12f ? glm::clamp((b - c) / a, 0.0f, 1.0f) : 0.0f;
    }
    return {p1 + d1 * s, p2 + d2 * t};
}

// Finds the edge of each box that faces the other, then takes the middle of their closest points.
glm::vec3 EdgeContactPoint(const Obb& a, const Obb& b, const Axis& axis) {
    const glm::vec3& n = axis.direction;
    glm::vec3 onA = a.centre;
    glm::vec3 onB = b.centre;
    for (int k = 0; k < 3; ++k) {
        // Moving from the centre along the two other axes reaches the middle of an edge. The
        // normal points toward a, so a's edge lies against it and b's lies along it.
        if (k != axis.indexA) onA += a.axes[k] * (glm::dot(a.axes[k], n) > 0.0f ? -a.half[k] : a.half[k]);
        if (k != axis.indexB) onB += b.axes[k] * (glm::dot(b.axes[k], n) > 0.0f ? b.half[k] : -b.half[k]);
    }
    const glm::vec3 alongA = a.axes[axis.indexA] * a.half[axis.indexA];
    const glm::vec3 alongB = b.axes[axis.indexB] * b.half[axis.indexB];
    const auto closest = ClosestOnSegments(onA - alongA, onA + alongA, onB - alongB, onB + alongB);
    return (closest[0] + closest[1]) * 0.5f;
}

// The axis of least separation, or none when some axis separates the boxes
// by more than margin.
std::optional<Axis> BestAxis(const Obb& a, const Obb& b, float margin) {
    Axis faceA;
    Axis faceB;
    for (int i = 0; i < 3; ++i) {
        const Axis axis = Evaluate(AxisKind::faceA, i, 0, a.axes[i], a, b);
        // A single axis with a gap beyond margin proves the boxes apart, so the remaining axes
        // need no test.
        if (axis.separation > margin) return std::nullopt;
        if (axis.separation > faceA.separation) faceA = axis;
    }
    for (int j = 0; j < 3; ++j) {
        const Axis axis = Evaluate(AxisKind::faceB, 0, j, b.axes[j], a, b);
        if (axis.separation > margin) return std::nullopt;
        if (axis.separation > faceB.separation) faceB = axis;
    }
    Axis edge;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 cross = glm::cross(a.axes[i], b.axes[j]);
            const float length = glm::length(cross);
            // Nothing is lost by skipping parallel edges, as the face axes already cover that
            // arrangement.
            if (length < kParallelEpsilon) continue;
            const Axis axis = Evaluate(AxisKind::edge, i, j, cross / length, a, b);
            if (axis.separation > margin) return std::nullopt;
            if (axis.separation > edge.separation) edge = axis;
        }
    }

    Axis best = faceA;
    if (faceB.separation > kFaceRelativeTolerance * faceA.separation + kFaceAbsoluteTolerance) best = faceB;
    // Compared with the winning face rather than with a's, so the faces must be settled first.
    if (edge.separation > kEdgeRelativeTolerance * best.separation + kEdgeAbsoluteTolerance) best = edge;
    return best;
}

}  // namespace

Obb MakeObb(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale, const glm::vec3& size,
            const glm::vec3& centre) {
    Obb box;
    box.axes = glm::mat3_cast(glm::normalize(rotation));
    // The local centre is scaled before it is rotated, so the scale acts along the box's own axes.
    box.centre = position + box.axes * (scale * centre);
    // A mirrored scale still gives positive half sizes: scale -2 with size 3 gives 3.
    box.half = glm::abs(scale * size) * 0.5f;
    return box;
}

// Adds up how far each half axis reaches along the world axes. A unit cube turned 45 degrees about
// z reaches about 0.707 in x and y, and 0.5 in z.
Aabb BoundsOf(const Obb& box) {
    glm::vec3 extent{0.0f};
    for (int m = 0; m < 3; ++m) extent += glm::abs(box.axes[m]) * box.half[m];
    return Aabb{box.centre - extent, box.centre + extent};
}

bool AabbsOverlap(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

std::optional<BoxOverlap> OverlapBoxes(const Obb& a, const Obb& b, float margin) {
    const auto best = BestAxis(a, b, margin);
    if (!best) return std::nullopt;
    return BoxOverlap{best->direction, -best->separation};
}

std::optional<BoxContact> CollideBoxes(const Obb& a, const Obb& b, float margin) {
    const auto best = BestAxis(a, b, margin);
    if (!best) return std::nullopt;
    BoxContact contact;
    contact.normal = best->direction;
    contact.depth = -best->separation;
    switch (best->kind) {
        case AxisKind::faceA:
            // The stored direction points into a, so it is negated to leave a's face; for b's face
            // it already points outward.
            contact.points = FaceContactPoints(a, best->indexA, -best->direction, b, margin);
            break;
        case AxisKind::faceB:
            contact.points = FaceContactPoints(b, best->indexB, best->direction, a, margin);
            break;
        case AxisKind::edge:
            contact.points.push_back(EdgeContactPoint(a, b, *best));
            break;
    }
    return contact;
}

std::optional<BoxRayHit> RaycastBox(const Obb& box, const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance) {
    // The axes are orthonormal, so the transpose undoes the rotation and distances along the ray
    // stay unchanged.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 o = toLocal * (origin - box.centre);
    const glm::vec3 d = toLocal * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    glm::vec3 localNormal{0.0f};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces either misses outright or is not limited by them.
        if (std::abs(d[k]) < 1e-12f) {
            if (std::abs(o[k]) > box.half[k]) return std::nullopt;
            continue;
        }
        float t1 = (-box.half[k] - o[k]) / d[k];
        float t2 = (box.half[k] - o[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside only after entering all three slabs, so the latest entry gives the hit
        // and its face. From local x = -3 heading along +x with half size 0.5, it enters at 2.5
        // with normal -x.
        if (t1 > enter) {
            enter = t1;
            localNormal = glm::vec3{0.0f};
            localNormal[k] = d[k] > 0.0f ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return std::nullopt;
    }
    // A negative entry means the ray starts inside the box or has already passed it.
    if (enter < 0.0f || enter > maxDistance) return std::nullopt;
    return BoxRayHit{enter, box.axes * localNormal};
}

bool SphereTouchesBox(const Obb& box, const glm::vec3& centre, float radius) {
    const glm::vec3 local = glm::transpose(box.axes) * (centre - box.centre);
    // Offset from the nearest point of the box, which is zero when the sphere's centre is inside.
    // Exact touching counts.
    const glm::vec3 offset = local - glm::clamp(local, -box.half, box.half);
    return glm::dot(offset, offset) <= radius * radius;
}

}  // namespace lw
