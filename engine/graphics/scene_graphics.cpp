// Gathering the frame from scene objects, and the particle simulation.
#include "engine/graphics/scene_graphics.h"

#include <algorithm>
#include <iterator>

#include "engine/core/world.h"

namespace lw {

// Simulates particles on the world's clock and turns the scene's visible behaviours into a
// renderer frame. Update moves, retires and spawns an emitter's particles, and BuildFrame later
// reads them through AppendTo. BuildFrame walks a list that Gather caches, and calls Gather again
// when the world or its count of created behaviours changes. Upload caches GPU meshes by address,
// with a weak reference that tells when the source has died. Without a renderer, frames are still
// built, but mesh handles stay at their defaults and Draw returns default stats.
void ParticleEmitter::Update() {
    const float dt = GetWorld().GetClock().DeltaTime();
    for (auto& p : live_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(live_, [this](const Live& p) { return p.age >= lifetime; });
    // Live particles have already aged and moved above, so switching emission off lets them fade
    // out. No debt builds up meanwhile, so switching it on again causes no burst.
    if (!emitting) return;
    // The debt carries fractions between frames: at 30 a second and a step of 1/60 it grows by
    // 0.5, so one particle spawns every second frame.
    spawnDebt_ += ratePerSecond * dt;
    // Room for the most at once, taken the first time: the list never grows again.
    if (live_.capacity() < maxParticles) live_.reserve(maxParticles);
    Random& random = GetWorld().GetRandom();
    const Vec3 origin = Object().Position();
    while (spawnDebt_ >= 1.0f) {
        spawnDebt_ -= 1.0f;
        // At the limit the debt is still paid, without a particle or a random draw. Otherwise the
        // owed particles would pile up and burst out once room appears.
        if (live_.size() >= maxParticles) continue;
        const Vec3 jitter(random.Range(-spread.x, spread.x), random.Range(-spread.y, spread.y),
                          random.Range(-spread.z, spread.z));
        live_.push_back({origin, velocity + jitter, 0.0f});
    }
}

void ParticleEmitter::AppendTo(ParticleBatch& batch) const {
    for (const auto& p : live_) {
        // Update removes particles at their full lifetime, so t stays below 1 for a positive
        // lifetime. With the default sizes, age 0.3 of 0.6 gives t = 0.5 and size 0.25. A zero
        // lifetime takes the end look instead of dividing by zero.
        const float t = lifetime > 0.0f ? p.age / lifetime : 1.0f;
        batch.particles.push_back({p.position, startSize + (endSize - startSize) * t, glm::mix(startColour, endColour, t)});
    }
}

// Uses the renderer to free the meshes, so the renderer must outlive this object.
SceneGraphics::~SceneGraphics() {
    if (!renderer_) return;
    for (auto& [key, up] : uploads_) renderer_->DestroyMesh(up.handle);
}

MeshHandle SceneGraphics::Upload(const std::shared_ptr<const MeshData>& mesh) {
    auto it = uploads_.find(mesh.get());
    // A new mesh can have the address of a dead one, so finding the key is not enough: an expired
    // source means the handle shows old geometry and must be replaced.
    if (it != uploads_.end() && !it->second.source.expired()) return it->second.handle;
    if (it != uploads_.end()) renderer_->DestroyMesh(it->second.handle);
    const MeshHandle handle = renderer_->CreateMesh(*mesh);
    uploads_[mesh.get()] = {mesh, handle};
    return handle;
}

void SceneGraphics::Gather(World& world) {
    shown_.clear();
    world.ForEachObject([this](GameObject& o) {
        for (const auto& b : o.Behaviours()) {
            Shown::Kind kind;
            if (dynamic_cast<MeshRenderer*>(b.get())) kind = Shown::Kind::mesh;
            else if (dynamic_cast<CameraView*>(b.get())) kind = Shown::Kind::camera;
            else if (dynamic_cast<SceneLighting*>(b.get())) kind = Shown::Kind::lighting;
            else if (dynamic_cast<ParticleEmitter*>(b.get())) kind = Shown::Kind::particles;
            else continue;
            shown_.push_back({o.Ref(), b.get(), kind});
        }
    });
    // Both values are the cache key that BuildFrame compares before it trusts the list.
    shownWorld_ = &world;
    shownBehaviours_ = world.BehavioursCreated();
}

void SceneGraphics::BuildFrame(World& world, Frame& frame) {
    frame.meshes.clear();
    // Batches stay with their particle storage, empty until an emitter of
    // their blend mode shows, so a steady frame allocates nothing.
    for (ParticleBatch& batch : frame.particles) batch.particles.clear();
    std::size_t batchesUsed = 0;
    // Behaviours die only with their objects, so the list stays good while
    // no behaviour is added; a destroyed object no longer resolves.
    if (shownWorld_ != &world || shownBehaviours_ != world.BehavioursCreated()) Gather(world);
    bool haveCamera = false;
    for (const Shown& s : shown_) {
        const GameObject* o = world.Get(s.object);
        // The object must resolve before the behaviour is touched, because the behaviour is a raw
        // pointer that dies with its object. Activity is tested here and not in Gather, so
        // toggling needs no new list.
        if (!o || !o->ActiveInHierarchy() || !s.behaviour->Enabled()) continue;
        switch (s.kind) {
            case Shown::Kind::mesh: {
                const auto* r = static_cast<const MeshRenderer*>(s.behaviour);
                if (!r->mesh || r->mesh->indices.empty()) break;
                MeshDraw draw;
                draw.mesh = renderer_ ? Upload(r->mesh) : MeshHandle{};
                draw.material = r->material;
                draw.model = o->WorldMatrix();
                draw.tint = r->tint;
                if (renderer_ && r->farMesh && !r->farMesh->indices.empty()) draw.farMesh = Upload(r->farMesh);
                draw.farFrom = r->farFrom;
                frame.meshes.push_back(draw);
                break;
            }
            case Shown::Kind::camera: {
                // The first active camera in gathering order wins. With none, the frame keeps the
                // camera and clear colour it came with.
                if (haveCamera) break;
                const auto* c = static_cast<const CameraView*>(s.behaviour);
                haveCamera = true;
                frame.camera.position = o->Position();
                frame.camera.rotation = o->Rotation();
                frame.camera.fieldOfView = c->fieldOfView;
                frame.camera.nearClip = c->nearClip;
                frame.camera.farClip = c->farClip;
                frame.clearColour = c->clearColour;
                break;
            }
            case Shown::Kind::lighting: {
                const auto* l = static_cast<const SceneLighting*>(s.behaviour);
                // Unlike the camera, a later active lighting replaces an earlier one.
                frame.light = l->light;
                frame.fog = l->fog;
                frame.bend = l->bend;
                break;
            }
            case Shown::Kind::particles: {
                const auto* e = static_cast<const ParticleEmitter*>(s.behaviour);
                // An emitter with nothing to show must not claim a batch, as that would change the
                // draw order.
                if (e->LiveCount() == 0) break;
                // Emitters share the default dot: one batch, one draw, per blend
                // mode, in the order their first emitters come this frame.
                const auto sameMode = [e](const ParticleBatch& p) { return p.additive == e->additive; };
                // Batches before this point are already claimed this frame; those after it are
                // empty and wait for reuse.
                const auto used = frame.particles.begin() + static_cast<std::ptrdiff_t>(batchesUsed);
                auto batch = std::find_if(frame.particles.begin(), used, sameMode);
                if (batch == used) {
                    auto kept = std::find_if(used, frame.particles.end(), sameMode);
                    if (kept == frame.particles.end()) {
                        frame.particles.emplace_back().additive = e->additive;
                        kept = std::prev(frame.particles.end());
                    }
                    // The iterator is made afresh because emplace_back may have moved the storage.
                    // Example: with additive and blended batches kept and a blended emitter first,
                    // the blended one at index 1 is swapped to index 0 and batchesUsed becomes 1.
                    batch = frame.particles.begin() + static_cast<std::ptrdiff_t>(batchesUsed++);
                    std::iter_swap(batch, kept);
                }
                e->AppendTo(*batch);
                break;
            }
        }
    }
    // Meshes whose templates are gone release their GPU copies now and then.
    if (renderer_ && ++framesSincePurge_ >= 600) {
        framesSincePurge_ = 0;
        std::erase_if(uploads_, [this](auto& entry) {
            if (!entry.second.source.expired()) return false;
            renderer_->DestroyMesh(entry.second.handle);
            return true;
        });
    }
}

FrameStats SceneGraphics::Draw(const Frame& frame, PixelSize drawable) {
    if (!renderer_) return {};
    return renderer_->Render(frame, drawable);
}

}  // namespace lw
