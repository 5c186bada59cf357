// The 3D pass: draws wholly outside the view are dropped; draws of one mesh
// go out as one instanced call; opaque ones from near to far, so hidden
// fragments fail the depth test before they are shaded, then alpha-blended
// ones from far to near. Lit by one directional light with ambient and faded
// into linear fog, both worked out per vertex.
#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_access.hpp>

#include "engine/render/renderer_impl.h"

namespace lw {
namespace {

// Lighting is per vertex: the builders give every flat face its own normal,
// so it is exact there. Fog goes by the depth ahead of the camera, as the
// usual linear fog does: depth is linear across every face, so a factor
// worked out per vertex and only clamped per fragment is exact however large
// the face. The vertex shader runs on the CPU under a software driver, so
// everything that is the same for a whole draw is worked out once on the
// CPU: the model-view matrix and the view-space normal matrix come with each
// instance, and the perspective projection, which only scales x and y and
// maps depth, comes as its four non-zero terms.
const char* kVertex = LW_GLSL_BEND LW_GLSL_FOG R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModelViewX;  // rows of view * model
layout(location = 5) in vec4 aModelViewY;
layout(location = 6) in vec4 aModelViewZ;
layout(location = 7) in mat3 aNormalMatrix;  // in view space; takes locations 7 to 9
layout(location = 10) in vec4 aInstanceColour;
uniform vec4 uProjection;  // x and y scale, then depth = z * uProjection.z + uProjection.w
uniform bool uUnlit;
uniform vec3 uLightDir;  // in view space
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec4 vColour;  // lit
out vec2 vUv;
out float vClear;  // how much of the colour shows through the fog, unclamped
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec4 view = ApplyBend(vec4(dot(aModelViewX, p), dot(aModelViewY, p), dot(aModelViewZ, p), 1.0));
    vColour = aInstanceColour * aColour;
    vClear = 1.0;
    if (!uUnlit) {
        vec3 n = normalize(aNormalMatrix * aNormal);
        vColour.rgb *= uAmbient + uLightColour * max(dot(n, -uLightDir), 0.0);
        vClear = FogClear(view);
    }
    vUv = aUv;
    gl_Position = vec4(view.xy * uProjection.xy, view.z * uProjection.z + uProjection.w, view.z);
}
)";

// Most meshes are vertex-coloured: their variant samples nothing.
const char* kFragment = R"(
in vec4 vColour;
in vec2 vUv;
in float vClear;
uniform sampler2D uTexture;
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
#ifdef LW_TEXTURED
    c *= texture(uTexture, vUv);
#endif
    fragColour = vec4(mix(uFogColour, c.rgb, clamp(vClear, 0.0, 1.0)), c.a);
}
)";

std::string VertexSource() { return std::string("#version 330 core\n") + kVertex; }

std::string FragmentSource(bool textured) {
    return std::string("#version 330 core\n") + (textured ? "#define LW_TEXTURED\n" : "") + kFragment;
}

}  // namespace

ScenePass::Variant::Variant(bool textured)
    : program(BuildProgram(VertexSource().c_str(), FragmentSource(textured).c_str())) {
    const auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
    projection = at("uProjection");
    unlit = at("uUnlit");
    bent = at("uBent");
    bend = at("uBend");
    lightDir = at("uLightDir");
    lightColour = at("uLightColour");
    ambient = at("uAmbient");
    fogLine = at("uFogLine");
    fogColour = at("uFogColour");
    glUseProgram(program);
    glUniform1i(at("uTexture"), 0);
    glUseProgram(0);
}

ScenePass::ScenePass() : variants_{Variant(false), Variant(true)} { glGenBuffers(1, &instances_); }

ScenePass::~ScenePass() {
    glDeleteBuffers(1, &instances_);
    for (const Variant& v : variants_) glDeleteProgram(v.program);
}

void ScenePass::SetFrameUniforms(const Variant& v, const Frame& frame, const PassContext& context) const {
    glUseProgram(v.program);
    // Every camera projects in perspective: column 2 carries depth into w.
    const Mat4& p = context.projection;
    glUniform4f(v.projection, p[0][0], p[1][1], p[2][2], p[3][2]);
    const Vec3 lightDir = glm::normalize(glm::mat3(context.view) * frame.light.direction);
    glUniform3fv(v.lightDir, 1, &lightDir[0]);
    const Vec3 lightColour = frame.light.colour * frame.light.intensity;
    glUniform3fv(v.lightColour, 1, &lightColour[0]);
    glUniform3fv(v.ambient, 1, &frame.light.ambient[0]);
    const Vec2 fogLine = FogLine(frame.fog);
    glUniform2fv(v.fogLine, 1, &fogLine[0]);
    glUniform3fv(v.fogColour, 1, &frame.fog.colour[0]);
    glUniform1i(v.bent, frame.bend.enabled ? 1 : 0);
    glUniform4f(v.bend, frame.bend.xBend, frame.bend.yBend, frame.bend.xBias, frame.bend.yBias);
}

void ScenePass::Draw(const Frame& frame, const PassContext& context, Renderer::Impl& r, FrameStats& stats) {
    if (frame.meshes.empty()) return;
    const Vec3 eye = frame.camera.position;
    opaque_.clear();
    blended_.clear();
    // The clip planes of projection × view, each row sum or difference.
    const Mat4 clip = context.projection * context.view;
    const Vec4 rows[4] = {glm::row(clip, 0), glm::row(clip, 1), glm::row(clip, 2), glm::row(clip, 3)};
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = rows[3] + rows[i];
        planes_[2 * i + 1] = rows[3] - rows[i];
    }
    depthRow_ = glm::row(context.view, 2);
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshDraw& d = frame.meshes[i];
        const float distance = glm::length(Vec3(d.model[3]) - eye);
        const MeshHandle shown = distance > d.farFrom && r.meshes.Get(d.farMesh) ? d.farMesh : d.mesh;
        const GpuMesh* mesh = r.meshes.Get(shown);
        if (!mesh || mesh->indexCount == 0 || !InView(d, *mesh, frame)) continue;
        const BatchKey key{shown, r.textures.Get(d.material.texture) ? d.material.texture : TextureHandle{},
                           d.material.unlit, glm::determinant(glm::mat3(d.model)) < 0.0f};
        if (d.material.alphaBlend) {
            blended_.push_back({distance, key, i});
        } else {
            // By the far side of the box as the eye sees it.
            const Vec3 centre = Vec3(d.model * Vec4(mesh->boundsCentre, 1.0f));
            const Vec3 away = centre == eye ? Vec3(0, 0, 1) : glm::normalize(centre - eye);
            const float reach = std::abs(glm::dot(away, Vec3(d.model[0]))) * mesh->boundsHalf.x +
                                std::abs(glm::dot(away, Vec3(d.model[1]))) * mesh->boundsHalf.y +
                                std::abs(glm::dot(away, Vec3(d.model[2]))) * mesh->boundsHalf.z;
            opaque_.push_back({OpaqueDistance(centre, reach, eye), key, i});
        }
    }
    batcher_.Opaque(opaque_, kMaxInstances, opaqueRuns_);
    batcher_.Blended(blended_, kMaxInstances, blendedRuns_);
    if (opaque_.empty() && blended_.empty()) return;
    UploadInstances(frame, context.view);

    frontFace_ = FrontFace(context);
    for (const Variant& v : variants_) SetFrameUniforms(v, frame, context);
    current_ = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The buffer holds the opaque list's instances, then the blended list's.
    for (const DrawRun& run : opaqueRuns_) DrawRunOf(opaque_, run, 0, r, stats);
    if (!blendedRuns_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawRun& run : blendedRuns_) DrawRunOf(blended_, run, opaque_.size(), r, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// One buffer for the frame, every call's instances packed one after another
// in the order the calls go out, given once before the first draw so no
// draw waits on an update of what an earlier one reads.
void ScenePass::UploadInstances(const Frame& frame, const Mat4& view) {
    static_assert(sizeof(Instance) == 25 * sizeof(float), "matches the vertex attributes of an instance");
    staging_.clear();
    for (const auto* list : {&opaque_, &blended_}) {
        for (const SortedDraw& sorted : *list) {
            const MeshDraw& d = frame.meshes[sorted.index];
            const Mat4 modelView = view * d.model;
            Instance& out = staging_.emplace_back();
            const Mat4 rows = glm::transpose(modelView);
            for (int r = 0; r < 3; ++r) out.modelView[r] = rows[r];
            out.normal = glm::mat3(view) * glm::transpose(glm::inverse(glm::mat3(d.model)));
            out.colour = d.material.baseColour * d.tint;
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data(),
                 GL_STREAM_DRAW);
}

// Without a base instance in GL 3.3 each call points the mesh's instance
// attributes at its own first instance.
void ScenePass::PointInstances(std::size_t first) const {
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint row = 0; row < 3; ++row)
        glVertexAttribPointer(kInstanceLocation + row, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, modelView) + row * sizeof(Vec4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(kInstanceLocation + 3 + column, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal) + column * sizeof(Vec3)));
    glVertexAttribPointer(kInstanceLocation + 6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, colour)));
}

bool ScenePass::InView(const MeshDraw& draw, const GpuMesh& mesh, const Frame& frame) const {
    const Vec3 centre = Vec3(draw.model * Vec4(mesh.boundsCentre, 1.0f));
    // The box's edges in the world, each half its length.
    const Vec3 edges[3] = {Vec3(draw.model[0]) * mesh.boundsHalf.x, Vec3(draw.model[1]) * mesh.boundsHalf.y,
                           Vec3(draw.model[2]) * mesh.boundsHalf.z};
    // How far the box reaches from its centre along `n`.
    const auto reach = [&edges](const Vec3& n) {
        return std::abs(glm::dot(n, edges[0])) + std::abs(glm::dot(n, edges[1])) + std::abs(glm::dot(n, edges[2]));
    };
    // A bent world moves vertices sideways and up, never in depth, and most
    // at the far side of the box: the side planes test the box grown by that
    // much, the near and far planes the box itself.
    float bendReach = 0.0f;
    if (frame.bend.enabled) {
        const float farDepth = glm::dot(Vec3(depthRow_), centre) + depthRow_.w + reach(Vec3(depthRow_));
        const float dx = std::max(farDepth - frame.bend.xBias, 0.0f);
        const float dy = std::max(farDepth - frame.bend.yBias, 0.0f);
        bendReach = std::hypot(std::abs(frame.bend.xBend) * dx * dx, std::abs(frame.bend.yBend) * dy * dy);
    }
    for (int i = 0; i < 6; ++i) {
        const Vec3 n(planes_[i]);
        const float grown = i < 4 ? bendReach * glm::length(n) : 0.0f;
        if (glm::dot(n, centre) + planes_[i].w < -(reach(n) + grown)) return false;
    }
    return true;
}

void ScenePass::DrawRunOf(const std::vector<SortedDraw>& list, const DrawRun& run, std::size_t listStart,
                          Renderer::Impl& r, FrameStats& stats) {
    const BatchKey& key = list[run.first].key;
    const Variant& v = variants_[key.texture ? 1 : 0];
    if (&v != current_) {
        glUseProgram(v.program);
        current_ = &v;
    }
    glUniform1i(v.unlit, key.unlit ? 1 : 0);
    if (key.texture) r.BindTexture(key.texture, 0);
    // A mirroring model matrix turns every face inside out on screen.
    if (key.mirrored) glFrontFace(frontFace_ == GL_CW ? GL_CCW : GL_CW);
    const GpuMesh* mesh = r.meshes.Get(key.mesh);
    glBindVertexArray(mesh->vao);
    PointInstances(listStart + run.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
    glBindVertexArray(0);
    if (key.mirrored) glFrontFace(frontFace_);
    ++stats.drawCalls;
    stats.meshesDrawn += static_cast<int>(run.count);
    stats.triangles += mesh->indexCount / 3 * static_cast<int>(run.count);
}

}  // namespace lw
