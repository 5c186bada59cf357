// What scene objects show: mesh renderers, the camera, the scene's light and
// fog, and particle emitters, gathered into a renderer frame each frame.
// Gathering works headless; only drawing needs the GL renderer.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/mesh_data.h"
#include "engine/render/renderer.h"

namespace lw {

class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const MeshData> mesh, const Material& material) : mesh(std::move(mesh)), material(material) {}
    std::shared_ptr<const MeshData> mesh;  // shared by every copy of a template
    Material material;
    Vec4 tint{1.0f};
    // Shown instead beyond `farFrom` from the camera (see MeshDraw).
    std::shared_ptr<const MeshData> farMesh;
    float farFrom = 0.0f;
};

class CameraView : public Behaviour {
public:
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 400.0f;
    Vec4 clearColour{0.55f, 0.75f, 0.95f, 1.0f};
};

// One per scene: light, fog and bending of the whole view.
class SceneLighting : public Behaviour {
public:
    DirectionalLight light;
    Fog fog;
    WorldBend bend;
};

// Camera-facing particles spawned at the object, moved and faded on the
// scaled clock; the random source is the world's, so runs stay reproducible.
class ParticleEmitter : public Behaviour {
public:
    float ratePerSecond = 30.0f;
    float lifetime = 0.6f;
    float startSize = 0.4f;
    float endSize = 0.1f;
    Vec3 velocity{0.0f, 1.0f, 0.0f};
    Vec3 spread{0.5f};
    Vec4 startColour{1.0f};
    Vec4 endColour{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;
    bool additive = true;
    std::size_t maxParticles = 200;

    void Update() override;
    void OnDisable() override { live_.clear(); }
    // No particles and nothing owed, as a new emitter, with room for
    // maxParticles taken now instead of at the first emission: for emitters
    // made at load or reused, so play allocates nothing.
    void Reset() {
        live_.clear();
        live_.reserve(maxParticles);
        spawnDebt_ = 0.0f;
    }
    void AppendTo(ParticleBatch& batch) const;
    std::size_t LiveCount() const { return live_.size(); }

private:
    struct Live {
        Vec3 position;
        Vec3 velocity;
        float age;
    };
    std::vector<Live> live_;
    float spawnDebt_ = 0.0f;
};

// Builds frames from the world and, with a renderer, uploads meshes on
// first use and draws.
class SceneGraphics {
public:
    explicit SceneGraphics(Renderer* renderer) : renderer_(renderer) {}
    ~SceneGraphics();

    // Meshes, particles, camera, light and fog; leaves the overlay alone.
    void BuildFrame(World& world, Frame& frame);
    FrameStats Draw(const Frame& frame, PixelSize drawable);
    Renderer* GetRenderer() const { return renderer_; }

private:
    MeshHandle Upload(const std::shared_ptr<const MeshData>& mesh);
    // Finds every behaviour that shows something, in object order.
    void Gather(World& world);

    // A behaviour that shows something, found once instead of every frame
    // among the thousands of objects that show nothing.
    struct Shown {
        enum class Kind : std::uint8_t { mesh, camera, lighting, particles };
        ObjectRef object;
        Behaviour* behaviour;
        Kind kind;
    };
    std::vector<Shown> shown_;
    const World* shownWorld_ = nullptr;
    std::uint64_t shownBehaviours_ = 0;  // the world's count of behaviours when gathered

    struct Uploaded {
        std::weak_ptr<const MeshData> source;
        MeshHandle handle;
    };
    Renderer* renderer_;
    std::map<const MeshData*, Uploaded> uploads_;
    long framesSincePurge_ = 0;
};

}  // namespace lw
