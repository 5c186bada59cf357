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
// the face.
const char* kVertex = LW_GLSL_BEND LW_GLSL_FOG R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
struct Instance {
    mat4 model;
    mat3 normalMatrix;
    vec4 colour;
};
layout(std140) uniform Instances {
    Instance uInstances[LW_MAX_INSTANCES];
};
uniform mat4 uView;
uniform mat4 uProjection;
uniform bool uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec4 vColour;  // lit
out vec2 vUv;
out float vClear;  // how much of the colour shows through the fog, unclamped
void main() {
    Instance instance = uInstances[gl_InstanceID];
    vec4 view = ApplyBend(uView * (instance.model * vec4(aPosition, 1.0)));
    vColour = instance.colour * aColour;
    vClear = 1.0;
    if (!uUnlit) {
        vec3 n = normalize(instance.normalMatrix * aNormal);
        vColour.rgb *= uAmbient + uLightColour * max(dot(n, -uLightDir), 0.0);
        vClear = FogClear(view);
    }
    vUv = aUv;
    gl_Position = uProjection * view;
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

std::string VertexSource() {
    return "#version 330 core\n#define LW_MAX_INSTANCES " + std::to_string(ScenePass::kMaxInstances) + "\n" + kVertex;
}

std::string FragmentSource(bool textured) {
    return std::string("#version 330 core\n") + (textured ? "#define LW_TEXTURED\n" : "") + kFragment;
}

}  // namespace

ScenePass::Variant::Variant(bool textured)
    : program(BuildProgram(VertexSource().c_str(), FragmentSource(textured).c_str())) {
    const auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
    view = at("uView");
    projection = at("uProjection");
    unlit = at("uUnlit");
    bent = at("uBent");
    bend = at("uBend");
    lightDir = at("uLightDir");
    lightColour = at("uLightColour");
    ambient = at("uAmbient");
    fogLine = at("uFogLine");
    fogColour = at("uFogColour");
    glUniformBlockBinding(program, glGetUniformBlockIndex(program, "Instances"), 0);
    glUseProgram(program);
    glUniform1i(at("uTexture"), 0);
    glUseProgram(0);
}

ScenePass::ScenePass() : variants_{Variant(false), Variant(true)} {
    glGenBuffers(1, &instances_);
    GLint alignment = 16;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    // Each call's instances start on a boundary the driver accepts (both
    // sizes are powers of two).
    runAlignment_ = std::max<std::size_t>(1, static_cast<std::size_t>(alignment) / sizeof(Instance));
}

ScenePass::~ScenePass() {
    glDeleteBuffers(1, &instances_);
    for (const Variant& v : variants_) glDeleteProgram(v.program);
}

void ScenePass::SetFrameUniforms(const Variant& v, const Frame& frame, const PassContext& context) const {
    glUseProgram(v.program);
    glUniformMatrix4fv(v.view, 1, GL_FALSE, &context.view[0][0]);
    glUniformMatrix4fv(v.projection, 1, GL_FALSE, &context.projection[0][0]);
    const Vec3 lightDir = glm::normalize(frame.light.direction);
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
        const GpuMesh* mesh = r.meshes.Get(d.mesh);
        if (!mesh || mesh->indexCount == 0) continue;
        const Vec3 centre = Vec3(d.model * Vec4(mesh->boundsCentre, 1.0f));
        const float radius = mesh->boundsRadius * std::max({glm::length(Vec3(d.model[0])),
                                                            glm::length(Vec3(d.model[1])),
                                                            glm::length(Vec3(d.model[2]))});
        if (!InView(centre, radius, frame)) continue;
        const BatchKey key{d.mesh, r.textures.Get(d.material.texture) ? d.material.texture : TextureHandle{},
                           d.material.unlit, glm::determinant(glm::mat3(d.model)) < 0.0f};
        if (d.material.alphaBlend)
            blended_.push_back({glm::length(Vec3(d.model[3]) - eye), key, i});
        else
            opaque_.push_back({OpaqueDistance(centre, radius, eye), key, i});
    }
    batcher_.Opaque(opaque_, kMaxInstances, opaqueRuns_);
    batcher_.Blended(blended_, kMaxInstances, blendedRuns_);
    if (opaque_.empty() && blended_.empty()) return;
    UploadInstances(frame);

    frontFace_ = FrontFace(context);
    for (const Variant& v : variants_) SetFrameUniforms(v, frame, context);
    current_ = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    std::size_t slot = 0;
    for (const DrawRun& run : opaqueRuns_) DrawRunOf(opaque_, run, slot++, r, stats);
    if (!blendedRuns_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DrawRun& run : blendedRuns_) DrawRunOf(blended_, run, slot++, r, stats);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
}

// One buffer for the frame, every call's instances packed from its own
// offset; a block's worth follows the last, so each binding covers the
// shader's whole array.
void ScenePass::UploadInstances(const Frame& frame) {
    static_assert(sizeof(Instance) == 8 * sizeof(Vec4), "matches the shader's std140 Instance");
    staging_.clear();
    runOffsets_.clear();
    for (const auto* list : {&opaque_, &blended_}) {
        for (const DrawRun& run : list == &opaque_ ? opaqueRuns_ : blendedRuns_) {
            staging_.resize((staging_.size() + runAlignment_ - 1) / runAlignment_ * runAlignment_);
            runOffsets_.push_back(staging_.size() * sizeof(Instance));
            for (std::size_t k = 0; k < run.count; ++k) {
                const MeshDraw& d = frame.meshes[(*list)[run.first + k].index];
                const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
                Instance& out = staging_.emplace_back();
                out.model = d.model;
                for (int c = 0; c < 3; ++c) out.normal[c] = Vec4(normalMatrix[c], 0.0f);
                out.colour = d.material.baseColour * d.tint;
            }
        }
    }
    staging_.resize(staging_.size() + kMaxInstances);
    glBindBuffer(GL_UNIFORM_BUFFER, instances_);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

bool ScenePass::InView(const Vec3& centre, float radius, const Frame& frame) const {
    // A bent world moves vertices sideways and up, never in depth, and most
    // at the far side of the sphere: the side planes test the sphere grown
    // by that much, the near and far planes the sphere itself.
    float sideRadius = radius;
    if (frame.bend.enabled) {
        const float farDepth = glm::dot(Vec3(depthRow_), centre) + depthRow_.w + radius;
        const float dx = std::max(farDepth - frame.bend.xBias, 0.0f);
        const float dy = std::max(farDepth - frame.bend.yBias, 0.0f);
        sideRadius += std::hypot(std::abs(frame.bend.xBend) * dx * dx, std::abs(frame.bend.yBend) * dy * dy);
    }
    for (int i = 0; i < 6; ++i) {
        const Vec4& p = planes_[i];
        const float r = i < 4 ? sideRadius : radius;
        if (glm::dot(Vec3(p), centre) + p.w < -r * glm::length(Vec3(p))) return false;
    }
    return true;
}

void ScenePass::DrawRunOf(const std::vector<SortedDraw>& list, const DrawRun& run, std::size_t slot, Renderer::Impl& r,
                          FrameStats& stats) {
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
    glBindBufferRange(GL_UNIFORM_BUFFER, 0, instances_, static_cast<GLintptr>(runOffsets_[slot]),
                      static_cast<GLsizeiptr>(kMaxInstances * sizeof(Instance)));
    const GpuMesh* mesh = r.meshes.Get(key.mesh);
    glBindVertexArray(mesh->vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
    glBindVertexArray(0);
    if (key.mirrored) glFrontFace(frontFace_);
    ++stats.drawCalls;
    stats.meshesDrawn += static_cast<int>(run.count);
    stats.triangles += mesh->indexCount / 3 * static_cast<int>(run.count);
}

}  // namespace lw
