// The 2D overlay: triangles in submission order, batched so that one draw
// call carries up to eight textures (each vertex names its texture unit).
#include <array>

#include "engine/render/renderer_impl.h"

namespace lw {
namespace {

constexpr int kUnits = 8;

struct GpuOverlayVertex {
    Vec2 position;
    Vec2 uv;
    Vec4 colour;
    std::int32_t unit;
};

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in int aUnit;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
flat out int vUnit;
void main() {
    vUv = aUv;
    vColour = aColour;
    vUnit = aUnit;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// GLSL 3.30 indexes sampler arrays only with constants, hence the chain.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
flat in int vUnit;
uniform sampler2D uTextures[8];
out vec4 fragColour;
vec4 Sample() {
    if (vUnit == 0) return texture(uTextures[0], vUv);
    if (vUnit == 1) return texture(uTextures[1], vUv);
    if (vUnit == 2) return texture(uTextures[2], vUv);
    if (vUnit == 3) return texture(uTextures[3], vUv);
    if (vUnit == 4) return texture(uTextures[4], vUv);
    if (vUnit == 5) return texture(uTextures[5], vUv);
    if (vUnit == 6) return texture(uTextures[6], vUv);
    return texture(uTextures[7], vUv);
}
void main() {
    fragColour = vColour * Sample();
}
)";

}  // namespace

OverlayPass::OverlayPass() : program_(BuildProgram(kVertex, kFragment)) {
    projection_ = glGetUniformLocation(program_, "uProjection");
    glUseProgram(program_);
    const std::array<GLint, kUnits> units{0, 1, 2, 3, 4, 5, 6, 7};
    glUniform1iv(glGetUniformLocation(program_, "uTextures"), kUnits, units.data());
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = static_cast<GLsizei>(sizeof(GpuOverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuOverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuOverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuOverlayVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 1, GL_INT, stride, reinterpret_cast<void*>(offsetof(GpuOverlayVertex, unit)));
    glBindVertexArray(0);
}

OverlayPass::~OverlayPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void OverlayPass::Draw(const Overlay& overlay, const PassContext& context, Renderer::Impl& r, FrameStats& stats) {
    if (overlay.Empty()) return;
    const std::vector<OverlayVertex>& source = overlay.Vertices();
    const std::vector<std::uint32_t>& indices = overlay.Indices();

    const std::vector<OverlayRun>& runs = overlay.Runs();
    const std::vector<OverlayBatch> batches = GroupRuns(runs, kUnits);
    std::vector<GpuOverlayVertex> vertices(source.size());
    for (const OverlayBatch& b : batches)
        for (std::size_t k = 0; k < b.runCount; ++k) {
            const OverlayRun& run = runs[b.firstRun + k];
            for (std::uint32_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i) {
                const OverlayVertex& v = source[indices[i]];
                vertices[indices[i]] = {v.position, v.uv, v.colour, b.runUnits[k]};
            }
        }

    const Mat4 projection = (context.flipped ? glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) : Mat4(1.0f)) *
                            glm::ortho(0.0f, static_cast<float>(context.viewport.width), 0.0f,
                                       static_cast<float>(context.viewport.height));
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, &projection[0][0]);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuOverlayVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    for (const OverlayBatch& b : batches) {
        for (std::size_t unit = 0; unit < b.textures.size(); ++unit)
            r.BindTexture(b.textures[unit], static_cast<int>(unit));
        const OverlayRun& first = runs[b.firstRun];
        const OverlayRun& last = runs[b.firstRun + b.runCount - 1];
        const std::uint32_t count = last.firstIndex + last.indexCount - first.firstIndex;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(first.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.overlayBatches;
        stats.triangles += static_cast<int>(count / 3);
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace lw
