// Renderer resources: meshes, textures and render targets in handle pools,
// pixel read-back, and the camera's matrices.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/renderer_impl.h"

namespace lw {
namespace {

// Turns vertex arrays and pixels into OpenGL objects and hands out pool handles to them. Mesh
// creation and update share Upload, and texture creation goes through MakeTexture; both check
// their input before they touch GL. A render target owns its colour texture although that texture
// sits in the common pool, so the order of steps matters when either is destroyed. Read-back binds
// the read framebuffer, copies the pixels and binds the window again. The camera's methods are
// plain arithmetic and touch no GL state.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec4 colour;
    Vec2 uv;
};

// Packs the separate arrays into one, filling absent ones with defaults: normals point up, colours
// are white and uvs are zero. White leaves a material's colour unchanged when the shader
// multiplies the two.
std::vector<MeshVertex> Interleave(const MeshData& m) {
    if (!IsValidMesh(m)) throw std::invalid_argument("mesh arrays differ in length or an index is out of range");
    std::vector<MeshVertex> out(m.positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].position = m.positions[i];
        out[i].normal = m.normals.empty() ? Vec3(0, 1, 0) : m.normals[i];
        out[i].colour = m.colours.empty() ? Vec4(1.0f) : m.colours[i];
        out[i].uv = m.uvs.empty() ? Vec2(0.0f) : m.uvs[i];
    }
    return out;
}

// Replaces the contents of the mesh's buffers, its index count and its bounds. Interleave comes
// first because it may throw, and a mesh being updated then keeps its old data whole.
void Upload(GpuMesh& gpu, const MeshData& mesh) {
    const std::vector<MeshVertex> vertices = Interleave(mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array's state, so this must happen while
    // gpu.vao is bound. Draws then bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(0);
    // The box of the positions, for culling whole draws.
    Vec3 low(0.0f), high(0.0f);
    // Starting from a real vertex keeps the origin out of the box. With x values 2 and 6 the
    // centre is 4 and the half size 2; starting from zero would give 3 and 3.
    if (!mesh.positions.empty()) low = high = mesh.positions.front();
    for (const Vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    gpu.boundsCentre = 0.5f * (low + high);
    gpu.boundsHalf = 0.5f * (high - low);
}

GLenum PixelFormat(TextureFormat f) { return f == TextureFormat::R8 ? GL_RED : GL_RGBA; }
std::size_t BytesPerPixel(TextureFormat f) { return f == TextureFormat::R8 ? 1 : 4; }

// Creates a texture and leaves it bound to the active unit. Empty pixels allocate storage without
// filling it, which is how render targets get their colour.
TextureHandle MakeTexture(Renderer::Impl& r, int width, int height, TextureFormat format,
                          std::span<const std::uint8_t> pixels, bool smooth) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture size must be positive");
    // Widened before multiplying so that the product is not worked out in int. A 3 by 2 texture
    // needs 6 bytes as R8 and 24 as Rgba8.
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(format);
    if (!pixels.empty() && pixels.size() != needed) throw std::invalid_argument("texture pixels do not match its size");
    GpuTexture t{0, width, height, format};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed. Under GL's default alignment of 4, a 3-pixel R8 row would be read
    // as taking 4 bytes and later rows would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, PixelFormat(format), GL_UNSIGNED_BYTE,
                 pixels.empty() ? nullptr : pixels.data());
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format == TextureFormat::R8) {
        // Coverage atlases read as white with alpha, so text needs no shader of its own.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    return r.textures.Insert(t);
}

// Reads from whatever framebuffer is bound for reading, so callers bind it first. They also reject
// sizes that aren't positive, since a negative one would become a huge allocation here.
Image ReadFramebuffer(int x, int y, int width, int height) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

}  // namespace

Renderer::Impl::Impl() {
    const std::uint8_t whitePixel[] = {255, 255, 255, 255};
    // MakeTexture uses only the texture pool, which is already constructed when this body runs.
    white = MakeTexture(*this, 1, 1, TextureFormat::Rgba8, whitePixel, false);
}

void Renderer::Impl::BindTexture(TextureHandle handle, int unit, TextureHandle fallback) {
    const GpuTexture* t = textures.Get(handle);
    if (!t) t = textures.Get(fallback);
    // This last step cannot yield null, because DestroyTexture refuses to remove the white
    // texture.
    if (!t) t = textures.Get(white);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, t->id);
}

Renderer::Renderer() {
    // Checked before Impl is built, since its passes and white texture make GL calls as they are
    // constructed. The version reads as major times ten plus minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) throw std::runtime_error("the renderer needs OpenGL 3.3 or newer");
    impl_ = std::make_unique<Impl>();
}

// The context must still be current here. The pools' GL objects go first; the passes release their
// own when impl_ is destroyed after this body.
Renderer::~Renderer() {
    impl_->meshes.ForEach([](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    });
    impl_->targets.ForEach([](GpuTarget& t) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    });
    // Covers the targets' colour textures too, which is why the loop above leaves them alone.
    impl_->textures.ForEach([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
}

MeshHandle Renderer::CreateMesh(const MeshData& mesh) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound at that moment, here gpu.vbo. Later uploads
    // refill the same buffer, so UpdateMesh needn't set the layout again. Locations 0 to 3 must
    // match the scene vertex shader's inputs.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // The scene pass points these at each call's instances.
    for (GLuint i = 0; i < ScenePass::kInstanceLocations; ++i) {
        glEnableVertexAttribArray(ScenePass::kInstanceLocation + i);
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        glVertexAttribDivisor(ScenePass::kInstanceLocation + i, 1);
    }
    glBindVertexArray(0);
    // Until Insert, only the local gpu holds these names, so a throw for bad mesh data would leak
    // them without this cleanup.
    try {
        Upload(gpu, mesh);
    } catch (...) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        throw;
    }
    return impl_->meshes.Insert(gpu);
}

// The handle stays valid and now shows the new data. A stale handle is ignored, and the mesh is
// then not even checked.
void Renderer::UpdateMesh(MeshHandle handle, const MeshData& mesh) {
    if (GpuMesh* gpu = impl_->meshes.Get(handle)) Upload(*gpu, mesh);
}

void Renderer::DestroyMesh(MeshHandle handle) {
    if (GpuMesh* m = impl_->meshes.Get(handle)) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ebo);
        impl_->meshes.Remove(handle);
    }
}

bool Renderer::IsValid(MeshHandle handle) const { return impl_->meshes.Get(handle) != nullptr; }

TextureHandle Renderer::CreateTexture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels,
                                      bool smooth) {
    return MakeTexture(*impl_, width, height, format, pixels, smooth);
}

TextureHandle Renderer::CreateTexture(const Image& image, bool smooth) {
    return MakeTexture(*impl_, image.width, image.height, TextureFormat::Rgba8, image.rgba, smooth);
}

void Renderer::UpdateTexture(TextureHandle handle, int x, int y, int width, int height,
                             std::span<const std::uint8_t> pixels) {
    const GpuTexture* t = impl_->textures.Get(handle);
    if (!t) return;
    // The far edge may touch the border: in a texture 64 wide, x 60 with width 4 passes and width
    // 5 throws.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->width || y + height > t->height)
        throw std::invalid_argument("texture update outside the texture");
    // Unlike creation, an update doesn't accept empty pixels, as at least one byte is needed.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel(t->format))
        throw std::invalid_argument("texture update pixels do not match its size");
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, PixelFormat(t->format), GL_UNSIGNED_BYTE, pixels.data());
}

void Renderer::DestroyTexture(TextureHandle handle) {
    // The built-in texture stays; a target's colour goes with its target.
    if (handle == impl_->white) return;
    bool ownedByTarget = false;
    impl_->targets.ForEach([&](GpuTarget& t) { ownedByTarget |= t.colour == handle; });
    if (ownedByTarget) return;
    if (GpuTexture* t = impl_->textures.Get(handle)) {
        glDeleteTextures(1, &t->id);
        impl_->textures.Remove(handle);
    }
}

bool Renderer::IsValid(TextureHandle handle) const { return impl_->textures.Get(handle) != nullptr; }

RenderTargetHandle Renderer::CreateRenderTarget(int width, int height) {
    GpuTarget t;
    t.width = width;
    t.height = height;
    // Comes first because it throws on a size that isn't positive, before the depth buffer and
    // framebuffer exist.
    t.colour = MakeTexture(*impl_, width, height, TextureFormat::Rgba8, {}, true);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, impl_->textures.Get(t.colour)->id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Inserted even when incomplete, so that DestroyRenderTarget can free all three GL objects
    // through the handle.
    const RenderTargetHandle handle = impl_->targets.Insert(t);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        DestroyRenderTarget(handle);
        throw std::runtime_error("render target incomplete, status " + std::to_string(status));
    }
    return handle;
}

TextureHandle Renderer::TargetTexture(RenderTargetHandle handle) const {
    const GpuTarget* t = impl_->targets.Get(handle);
    return t ? t->colour : TextureHandle{};
}

void Renderer::DestroyRenderTarget(RenderTargetHandle handle) {
    GpuTarget* t = impl_->targets.Get(handle);
    if (!t) return;
    // Copied out because t points into the pool and must not be used after Remove.
    const TextureHandle colour = t->colour;
    glDeleteFramebuffers(1, &t->fbo);
    glDeleteRenderbuffers(1, &t->depth);
    // The target must leave the pool before its colour is destroyed; otherwise DestroyTexture
    // would still find it owned and keep it.
    impl_->targets.Remove(handle);
    DestroyTexture(colour);
}

bool Renderer::IsValid(RenderTargetHandle handle) const { return impl_->targets.Get(handle) != nullptr; }

std::optional<Image> Renderer::ReadPixels(RenderTargetHandle handle) const {
    const GpuTarget* t = impl_->targets.Get(handle);
    if (!t) return std::nullopt;
    return ReadPixels(handle, 0, 0, t->width, t->height);
}

// A stale handle or a rectangle reaching outside the target gives nullopt rather than an exception
// or a clipped image.
std::optional<Image> Renderer::ReadPixels(RenderTargetHandle handle, int x, int y, int width, int height) const {
    const GpuTarget* t = impl_->targets.Get(handle);
    if (!t || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->width || y + height > t->height)
        return std::nullopt;
    // Targets are drawn upside down, so GL's rows already run from the top.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    Image image = ReadFramebuffer(x, y, width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

Image Renderer::ReadScreen() const {
    const PixelRect v = impl_->lastScreenViewport;
    // Gives an empty image while no viewport with an area has been recorded.
    if (v.width <= 0 || v.height <= 0) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    Image image = ReadFramebuffer(v.x, v.y, v.width, v.height);
    // The window's rows come bottom first; pictures run from the top.
    const std::size_t row = static_cast<std::size_t>(v.width) * 4;
    // Swaps rows from both ends inwards. With 5 rows it swaps 0 with 4 and 1 with 3, and row 2
    // stays.
    for (int top = 0, bottom = v.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
    return image;
}

void Camera::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 d = target - position;
    // A target at the camera's own position gives no direction to normalise, so the rotation stays
    // as it was.
    if (glm::dot(d, d) > 0.0f) rotation = glm::quatLookAtLH(glm::normalize(d), up);
}

Mat4 Camera::View() const {
    // Looks at a point one unit along the rotated +z, the same axis LookAt turns towards its
    // target.
    return glm::lookAtLH(position, position + rotation * Vec3(0, 0, 1), rotation * Vec3(0, 1, 0));
}

Mat4 Camera::Projection(float aspect) const {
    // Left-handed, so clip w equals view depth, which the scene shader relies on when it writes
    // view.z as w. NO maps depth to -1 to 1, GL's default clip range. At 60 degrees, the view
    // reaches about 5.77 units up and down at depth 10.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace lw
