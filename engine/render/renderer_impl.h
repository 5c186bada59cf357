// The renderer's private state: resource pools and the three passes of a
// frame (scene meshes, particles, 2D overlay).
#pragma once

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/draw_batches.h"
#include "engine/render/gl_program.h"
#include "engine/render/handle_pool.h"
#include "engine/render/renderer.h"

namespace lw {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    Vec3 boundsCentre{0.0f};  // the box holding every vertex, in the mesh's own space
    Vec3 boundsHalf{0.0f};
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;
};

struct GpuTarget {
    GLuint fbo = 0;
    GLuint depth = 0;
    TextureHandle colour;
    int width = 0;
    int height = 0;
};

// What every pass needs to know about the frame being drawn.
struct PassContext {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    PixelSize viewport;
    bool flipped = false;  // drawing into a target, rows top first
};

// Builders wind front faces clockwise on screen in our left-handed world;
// drawing a target upside down reverses that.
inline GLenum FrontFace(const PassContext& c) { return c.flipped ? GL_CCW : GL_CW; }

// The uFogLine of LW_GLSL_FOG: clear before the start, fully fog at the end.
inline Vec2 FogLine(const Fog& fog) {
    if (!fog.enabled) return {0.0f, 1.0f};
    const float span = std::max(fog.end - fog.start, 1e-4f);
    return {-1.0f / span, fog.end / span};
}

class ScenePass {
public:
    // Draws one call carries at most.
    static constexpr std::size_t kMaxInstances = 64;
    // The first of the seven per-instance vertex attributes every scene mesh
    // enables after its own four.
    static constexpr GLuint kInstanceLocation = 4;
    static constexpr GLuint kInstanceLocations = 7;

    ScenePass();
    ~ScenePass();
    void Draw(const Frame& frame, const PassContext& context, Renderer::Impl& r, FrameStats& stats);

private:
    // Per draw: the top three rows of view * model, the view-space normal
    // matrix and the colour.
    struct Instance {
        Vec4 modelView[3];
        glm::mat3 normal{1.0f};
        Vec4 colour{1.0f};
    };
    // The program for untextured or textured meshes, with its uniforms.
    struct Variant {
        explicit Variant(bool textured);
        GLuint program = 0;
        GLint projection, unlit, bent, bend, lightDir, lightColour, ambient, fogLine, fogColour;
    };
    void SetFrameUniforms(const Variant& v, const Frame& frame, const PassContext& context) const;
    void UploadInstances(const Frame& frame, const Mat4& view);
    void PointInstances(std::size_t first) const;
    void DrawRunOf(const std::vector<SortedDraw>& list, const DrawRun& run, std::size_t listStart, Renderer::Impl& r,
                   FrameStats& stats);
    // False when the draw lies wholly outside the view.
    bool InView(const MeshDraw& draw, const GpuMesh& mesh, const Frame& frame) const;

    Variant variants_[2];
    const Variant* current_ = nullptr;
    GLuint instances_ = 0;  // the frame's vertex buffer of instances
    GLenum frontFace_ = GL_CW;
    // Kept between frames: the draws and calls in the order they go out.
    DrawBatcher batcher_;
    std::vector<SortedDraw> opaque_;
    std::vector<SortedDraw> blended_;
    std::vector<DrawRun> opaqueRuns_;
    std::vector<DrawRun> blendedRuns_;
    std::vector<Instance> staging_;
    Vec4 planes_[6];  // the view's clip planes in world space, inward: sides, then near and far
    Vec4 depthRow_{0.0f};  // a world point's depth ahead of the camera
};

class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    void Draw(const Frame& frame, const PassContext& context, Renderer::Impl& r, FrameStats& stats);

private:
    // The program for the default dot or a batch's own texture, with its uniforms.
    struct Variant {
        explicit Variant(bool textured);
        GLuint program = 0;
        GLint view, projection, fogLine, fogColour, bent, bend;
    };
    Variant variants_[2];
    GLuint vao_ = 0;
    GLuint corners_ = 0;
    GLuint instances_ = 0;
};

class OverlayPass {
public:
    OverlayPass();
    ~OverlayPass();
    void Draw(const Overlay& overlay, const PassContext& context, Renderer::Impl& r, FrameStats& stats);

private:
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    GLint projection_;
};

struct Renderer::Impl {
    Impl();

    // Binds `handle`'s texture (white when none or stale) to `unit`.
    void BindTexture(TextureHandle handle, int unit, TextureHandle fallback = {});

    HandlePool<GpuMesh, MeshHandle> meshes;
    HandlePool<GpuTexture, TextureHandle> textures;
    HandlePool<GpuTarget, RenderTargetHandle> targets;
    TextureHandle white;
    PixelRect lastScreenViewport;
    ScenePass scene;
    ParticlePass particles;
    OverlayPass overlay;
};

}  // namespace lw
