// Particles: camera-facing billboards drawn instanced, one call per batch,
// blended over the scene without writing depth. The default soft dot is
// worked out per fragment, which is cheaper than sampling a texture.
#include <string>

#include "engine/render/renderer_impl.h"

namespace lw {
namespace {

// Draws each particle as a square facing the camera, one instance of four corners, blended over
// the scene. The vertex shader takes the centre into view space, bends it and only then offsets
// the corners in x and y, so a square keeps one depth and one fog factor. The constructor builds a
// plain and a textured program that share one vertex array. Draw sets the frame's uniforms on
// both, then for each batch picks blending and program, refills the instance buffer and issues one
// draw.
const char* kVertex = "#version 330 core\n" LW_GLSL_BEND LW_GLSL_FOG R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
out float vClear;  // how much shows through the fog, unclamped
void main() {
    // The centre bends, the billboard stays square.
    vec4 view = ApplyBend(uView * vec4(aCentreSize.xyz, 1.0));
    view.xy += aCorner * aCentreSize.w;
    vClear = FogClear(view);
    vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    vColour = aColour;
    gl_Position = uProjection * view;
}
)";

// There is no #version line here, as it must come first and Variant puts it in front together with
// the LW_TEXTURED define. Without a texture, alpha falls off linearly from the centre: full at uv
// (0.5, 0.5), half at (0.75, 0.5), and none at the rim or, through the clamp, in the corners.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColour;
in float vClear;
uniform sampler2D uTexture;
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
#ifdef LW_TEXTURED
    vec4 c = vColour * texture(uTexture, vUv);
#else
    vec4 c = vColour;
    c.a *= clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0);
#endif
    fragColour = vec4(mix(uFogColour, c.rgb, clamp(vClear, 0.0, 1.0)), c.a);
}
)";

}  // namespace

ParticlePass::Variant::Variant(bool textured)
    : program(BuildProgram(kVertex, (std::string("#version 330 core\n") + (textured ? "#define LW_TEXTURED\n" : "") +
                                     kFragment).c_str())) {
    const auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
    view = at("uView");
    projection = at("uProjection");
    fogLine = at("uFogLine");
    fogColour = at("uFogColour");
    bent = at("uBent");
    bend = at("uBend");
    glUseProgram(program);
    // The plain program does not use uTexture, so its location can be -1, which glUniform1i
    // ignores.
    glUniform1i(at("uTexture"), 0);
    glUseProgram(0);
}

// Draw selects a program by this order: 0 is plain, 1 is textured.
ParticlePass::ParticlePass() : variants_{Variant(false), Variant(true)} {
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    static_assert(sizeof(Particle) == 8 * sizeof(float), "Particle is uploaded as two vec4s");
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), nullptr);
    // A divisor of 1 advances this attribute once per instance, while the corners advance with
    // every vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<void*>(offsetof(Particle, colour)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &vao_);
    for (const Variant& v : variants_) glDeleteProgram(v.program);
}

void ParticlePass::Draw(const Frame& frame, const PassContext& context, Renderer::Impl& r, FrameStats& stats) {
    bool any = false;
    for (const ParticleBatch& b : frame.particles) any |= !b.particles.empty();
    if (!any) return;
    const Vec2 fogLine = FogLine(frame.fog);
    for (const Variant& v : variants_) {
        glUseProgram(v.program);
        glUniformMatrix4fv(v.view, 1, GL_FALSE, &context.view[0][0]);
        glUniformMatrix4fv(v.projection, 1, GL_FALSE, &context.projection[0][0]);
        glUniform2fv(v.fogLine, 1, &fogLine[0]);
        glUniform3fv(v.fogColour, 1, &frame.fog.colour[0]);
        glUniform1i(v.bent, frame.bend.enabled ? 1 : 0);
        glUniform4f(v.bend, frame.bend.xBend, frame.bend.yBend, frame.bend.xBias, frame.bend.yBias);
    }
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written, so the scene hides particles behind it while overlapping
    // particles do not cut holes in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (const ParticleBatch& batch : frame.particles) {
        if (batch.particles.empty()) continue;
        // Additive batches leave the target's alpha as it was. Colour 0.8 at alpha 0.5 over 0.4
        // gives 0.4 + 0.4 = 0.8 when added, and 0.4 + 0.2 = 0.6 when blended.
        if (batch.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // A handle that finds no texture falls back to the soft dot.
        const bool textured = r.textures.Get(batch.texture) != nullptr;
        glUseProgram(variants_[textured ? 1 : 0].program);
        if (textured) r.BindTexture(batch.texture, 0);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.particles.size() * sizeof(Particle)),
                     batch.particles.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(batch.particles.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(batch.particles.size()) * 2;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must come back on, since a later glClear would leave the depth buffer untouched
    // while the mask is off.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace lw
