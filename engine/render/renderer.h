// The OpenGL 3.3 renderer: GPU meshes, textures and render targets behind
// generation-checked handles, and one call that draws a whole frame (lit,
// fogged 3D scene, particles, then the 2D overlay) and reports its cost.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/platform/platform.h"
#include "engine/render/handles.h"
#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/overlay.h"

namespace lw {

enum class TextureFormat : std::uint8_t {
    Rgba8,
    R8,  // one coverage byte a pixel (the glyph atlas); samples as white with that alpha
};

struct Material {
    Vec4 baseColour{1.0f};
    TextureHandle texture;  // none: plain base colour
    bool unlit = false;  // its own colour: neither lit nor fogged (sky, lamps)
    bool alphaBlend = false;
};

// Looks along its rotation's +z; the world is left-handed (x right, y up).
struct Camera {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
    Mat4 View() const;
    Mat4 Projection(float aspect) const;
};

struct DirectionalLight {
    Vec3 direction = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));  // the way the light travels
    Vec3 colour{1.0f};
    float intensity = 1.0f;
    Vec3 ambient{0.35f};
};

// Linear in the depth ahead of the camera: clear before `start`, fully fog at `end`.
struct Fog {
    bool enabled = false;
    Vec3 colour{0.7f, 0.8f, 0.9f};
    float start = 20.0f;
    float end = 120.0f;
};

// Curves every scene mesh and particle (the overlay stays flat) with the
// distance ahead of the camera while enabled: a point at
// view depth d moves sideways by xBend * max(d - xBias, 0)^2 and up by
// yBend * max(d - yBias, 0)^2.
struct WorldBend {
    bool enabled = false;
    float xBend = 0.0f;
    float yBend = 0.0f;
    float xBias = 0.0f;
    float yBias = 0.0f;
};

struct MeshDraw {
    MeshHandle mesh;
    Material material;
    Mat4 model{1.0f};
    Vec4 tint{1.0f};
    // A simpler mesh drawn instead while the draw's origin is more than
    // `farFrom` from the camera; none: `mesh` at every distance.
    MeshHandle farMesh;
    float farFrom = 0.0f;
};

struct Particle {
    Vec3 position{0.0f};
    float size = 1.0f;
    Vec4 colour{1.0f};
};

// Camera-facing billboards sharing one texture (none: a soft round dot).
struct ParticleBatch {
    TextureHandle texture;
    bool additive = false;
    std::vector<Particle> particles;
};

struct Frame {
    Vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};
    Camera camera;
    DirectionalLight light;
    Fog fog;
    WorldBend bend;
    std::vector<MeshDraw> meshes;
    std::vector<ParticleBatch> particles;
    Overlay overlay;
    RenderTargetHandle target;  // none: the window, letterboxed
};

struct FrameStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int overlayBatches = 0;
    int triangles = 0;
};

class Renderer {
public:
    // Needs a current OpenGL 3.3 core context (the SDL platform makes one).
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Throws std::invalid_argument for arrays of unequal length or indices out of range.
    MeshHandle CreateMesh(const MeshData& mesh);
    void UpdateMesh(MeshHandle handle, const MeshData& mesh);
    void DestroyMesh(MeshHandle handle);
    bool IsValid(MeshHandle handle) const;

    // `pixels` holds rows from the top down, or is empty for a blank texture.
    TextureHandle CreateTexture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels,
                                bool smooth = true);
    TextureHandle CreateTexture(const Image& image, bool smooth = true);
    // Replaces a sub-rectangle (x, y from the top-left) with tightly packed rows.
    void UpdateTexture(TextureHandle handle, int x, int y, int width, int height, std::span<const std::uint8_t> pixels);
    void DestroyTexture(TextureHandle handle);
    bool IsValid(TextureHandle handle) const;

    // A colour texture (drawable like any other, top row first) with depth.
    RenderTargetHandle CreateRenderTarget(int width, int height);
    TextureHandle TargetTexture(RenderTargetHandle handle) const;
    void DestroyRenderTarget(RenderTargetHandle handle);
    bool IsValid(RenderTargetHandle handle) const;
    // The target's pixels, or its sub-rectangle (x, y from the top-left).
    std::optional<Image> ReadPixels(RenderTargetHandle handle) const;
    std::optional<Image> ReadPixels(RenderTargetHandle handle, int x, int y, int width, int height) const;

    // Draws `frame` into its target or into the window's back buffer of
    // `drawable` size (letterboxed, bars black).
    FrameStats Render(const Frame& frame, PixelSize drawable);

    // The game viewport of the last window frame; call before SwapBuffers.
    Image ReadScreen() const;
    bool SaveScreenshot(const std::filesystem::path& file) const { return WritePng(file, ReadScreen()); }

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace lw
