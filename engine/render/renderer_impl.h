// The renderer's private state: resource pools and the three passes of a
// frame (scene meshes, particles, 2D overlay).
#pragma once

#include <epoxy/gl.h>

#include "engine/render/gl_program.h"
#include "engine/render/handle_pool.h"
#include "engine/render/renderer.h"

namespace lw {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    Vec3 boundsCentre{0.0f};  // a sphere holding every vertex, in the mesh's own space
    float boundsRadius = 0.0f;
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

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    void Draw(const Frame& frame, const PassContext& context, Renderer::Impl& r, FrameStats& stats);

private:
    void DrawOne(const MeshDraw& draw, const GpuMesh& mesh, Renderer::Impl& r, FrameStats& stats);
    // False when the draw lies wholly outside the view.
    bool InView(const MeshDraw& draw, const GpuMesh& mesh, const Frame& frame) const;
    GLuint program_ = 0;
    GLenum frontFace_ = GL_CW;
    // Kept between frames: the draws in the order they go out, with their depth.
    std::vector<std::pair<float, const MeshDraw*>> opaque_;
    std::vector<std::pair<float, const MeshDraw*>> blended_;
    Vec4 planes_[6];  // the view's clip planes in world space, inward
    GLint model_, view_, projection_, normalMatrix_, colour_, unlit_, textured_, bent_, bend_;
    GLint lightDir_, lightColour_, ambient_, fog_, fogColour_, fogRange_;
};

class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    void Draw(const Frame& frame, const PassContext& context, Renderer::Impl& r, FrameStats& stats);

private:
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint corners_ = 0;
    GLuint instances_ = 0;
    GLint view_, projection_, fog_, fogColour_, fogRange_, bent_, bend_;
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
    TextureHandle dot;  // the default particle
    PixelRect lastScreenViewport;
    ScenePass scene;
    ParticlePass particles;
    OverlayPass overlay;
};

}  // namespace lw
