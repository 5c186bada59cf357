// The 2D overlay: triangles in submission order, one draw call per run of
// one texture. A single sampler keeps the fragment shader cheap: a software
// rasteriser runs every branch of a per-vertex texture choice for every pixel.
#include "engine/render/renderer_impl.h"

namespace lw {
namespace {

// Draws a finished Overlay over what the target already holds, using one program, one vertex array
// and two buffers that live as long as the pass. The constructor fixes the vertex layout; Draw
// refills both buffers from the overlay, then issues one indexed draw per run and counts it in the
// stats. Constructor, Draw and destructor all need the GL context to be current.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    fragColour = vColour * texture(uTexture, vUv);
}
)";

}  // namespace

OverlayPass::OverlayPass() : program_(BuildProgram(kVertex, kFragment)) {
    projection_ = glGetUniformLocation(program_, "uProjection");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so it has to be bound first. Draw then reaches the
    // index buffer through vao_ alone, while the array buffer binding is not remembered and is
    // made again there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, colour)));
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
    const std::vector<OverlayVertex>& vertices = overlay.Vertices();
    // A flipped target negates y after the projection, so y = 0 lands at +1 instead of -1.
    const std::vector<std::uint32_t>& indices = overlay.Indices();
    const Mat4 projection = (context.flipped ? glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) : Mat4(1.0f)) *
                            glm::ortho(0.0f, static_cast<float>(context.viewport.width), 0.0f,
                                       static_cast<float>(context.viewport.height));
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, &projection[0][0]);
    // Submission order decides what lies on top, so depth testing is off. Culling is off because
    // corners may come in either winding and a flip reverses them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    for (const OverlayRun& run : overlay.Runs()) {
        r.BindTexture(run.texture, 0);
        // With an index buffer bound, the last argument is a byte offset: a run from index 12
        // starts at byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(run.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.overlayBatches;
        stats.triangles += static_cast<int>(run.indexCount / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace lw
