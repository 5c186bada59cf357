// The 3D pass: draws wholly outside the view are dropped, then opaque meshes
// go from near to far, so hidden fragments fail the depth test before they
// are shaded, then alpha-blended ones from far to near, lit by one
// directional light with ambient and faded into linear fog.
#include <algorithm>

#include <glm/gtc/matrix_access.hpp>

#include "engine/render/renderer_impl.h"

namespace lw {
namespace {

// Lighting is worked out per vertex: the builders give every flat face its
// own normal, so it is exact there, and it spares each fragment the work.
const char* kVertex = "#version 330 core\n" LW_GLSL_BEND R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec4 vColour;  // the vertex colour, lit
out vec2 vUv;
out vec3 vViewPosition;  // distance per fragment: interpolated lengths fog big faces wrongly
void main() {
    vec4 view = ApplyBend(uView * (uModel * vec4(aPosition, 1.0)));
    vViewPosition = view.xyz;
    vColour = aColour;
    if (!uUnlit) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        vColour.rgb *= uAmbient + uLightColour * max(dot(n, -uLightDir), 0.0);
    }
    vUv = aUv;
    gl_Position = uProjection * view;
}
)";

const char* kFragment = "#version 330 core\n" LW_GLSL_FOG R"(
in vec4 vColour;
in vec2 vUv;
in vec3 vViewPosition;
uniform sampler2D uTexture;
uniform bool uTextured;  // most meshes are vertex-coloured: no sample to pay for
uniform vec4 uColour;
uniform bool uUnlit;
out vec4 fragColour;
void main() {
    vec4 c = uColour * vColour;
    if (uTextured) c *= texture(uTexture, vUv);
    if (!uUnlit) c.rgb = ApplyFog(c.rgb, vViewPosition);
    fragColour = c;
}
)";

}  // namespace

ScenePass::ScenePass() : program_(BuildProgram(kVertex, kFragment)) {
    const auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
    model_ = at("uModel");
    view_ = at("uView");
    projection_ = at("uProjection");
    normalMatrix_ = at("uNormalMatrix");
    colour_ = at("uColour");
    unlit_ = at("uUnlit");
    textured_ = at("uTextured");
    bent_ = at("uBent");
    bend_ = at("uBend");
    lightDir_ = at("uLightDir");
    lightColour_ = at("uLightColour");
    ambient_ = at("uAmbient");
    fog_ = at("uFog");
    fogColour_ = at("uFogColour");
    fogRange_ = at("uFogRange");
    glUseProgram(program_);
    glUniform1i(at("uTexture"), 0);
    glUseProgram(0);
}

ScenePass::~ScenePass() { glDeleteProgram(program_); }

void ScenePass::Draw(const Frame& frame, const PassContext& context, Renderer::Impl& r, FrameStats& stats) {
    if (frame.meshes.empty()) return;
    frontFace_ = FrontFace(context);
    glUseProgram(program_);
    glUniformMatrix4fv(view_, 1, GL_FALSE, &context.view[0][0]);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, &context.projection[0][0]);
    const Vec3 lightDir = glm::normalize(frame.light.direction);
    glUniform3fv(lightDir_, 1, &lightDir[0]);
    const Vec3 lightColour = frame.light.colour * frame.light.intensity;
    glUniform3fv(lightColour_, 1, &lightColour[0]);
    glUniform3fv(ambient_, 1, &frame.light.ambient[0]);
    glUniform1i(fog_, frame.fog.enabled ? 1 : 0);
    glUniform3fv(fogColour_, 1, &frame.fog.colour[0]);
    glUniform2f(fogRange_, frame.fog.start, frame.fog.end);
    glUniform1i(bent_, frame.bend.enabled ? 1 : 0);
    glUniform4f(bend_, frame.bend.xBend, frame.bend.yBend, frame.bend.xBias, frame.bend.yBias);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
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
    for (const MeshDraw& d : frame.meshes) {
        const GpuMesh* mesh = r.meshes.Get(d.mesh);
        if (!mesh || mesh->indexCount == 0 || !InView(d, *mesh, frame)) continue;
        const float distance = glm::length(Vec3(d.model[3]) - eye);
        (d.material.alphaBlend ? blended_ : opaque_).emplace_back(distance, &d);
    }
    // Stable, so draws at one distance keep their order and ties in depth
    // resolve as before.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, d] : opaque_) DrawOne(*d, *r.meshes.Get(d->mesh), r, stats);
    if (blended_.empty()) return;
    std::stable_sort(blended_.begin(), blended_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const auto& [distance, d] : blended_) DrawOne(*d, *r.meshes.Get(d->mesh), r, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool ScenePass::InView(const MeshDraw& draw, const GpuMesh& mesh, const Frame& frame) const {
    const Vec3 centre = Vec3(draw.model * Vec4(mesh.boundsCentre, 1.0f));
    const float scale = std::max({glm::length(Vec3(draw.model[0])), glm::length(Vec3(draw.model[1])),
                                  glm::length(Vec3(draw.model[2]))});
    const float radius = mesh.boundsRadius * scale;
    // A bent world moves vertices sideways and up but never in depth, so
    // then only the near and far planes can tell.
    const int first = frame.bend.enabled ? 4 : 0;
    for (int i = first; i < 6; ++i) {
        const Vec4& p = planes_[i];
        if (glm::dot(Vec3(p), centre) + p.w < -radius * glm::length(Vec3(p))) return false;
    }
    return true;
}

void ScenePass::DrawOne(const MeshDraw& draw, const GpuMesh& gpu, Renderer::Impl& r, FrameStats& stats) {
    const GpuMesh* mesh = &gpu;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    const Vec4 colour = draw.material.baseColour * draw.tint;
    glUniformMatrix4fv(model_, 1, GL_FALSE, &draw.model[0][0]);
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, &normalMatrix[0][0]);
    glUniform4fv(colour_, 1, &colour[0]);
    glUniform1i(unlit_, draw.material.unlit ? 1 : 0);
    // A mirroring model matrix turns every face inside out on screen.
    const bool mirrored = glm::determinant(glm::mat3(draw.model)) < 0.0f;
    if (mirrored) glFrontFace(frontFace_ == GL_CW ? GL_CCW : GL_CW);
    const bool textured = r.textures.Get(draw.material.texture) != nullptr;
    glUniform1i(textured_, textured ? 1 : 0);
    if (textured) r.BindTexture(draw.material.texture, 0);
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    if (mirrored) glFrontFace(frontFace_);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
    stats.triangles += mesh->indexCount / 3;
}

}  // namespace lw
