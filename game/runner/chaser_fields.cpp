// Dump fields of the chaser and the camera, looked up on each read because
// the chaser is re-made at every reset.
#include "game/runner/chaser_fields.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/driver/field_registry.h"
#include "game/runner/camera_controller.h"
#include "game/runner/chaser_template.h"
#include "game/runner/enemy_controller.h"

namespace lw {
namespace {

using Json = nlohmann::json;

// Binds each dump name to a closure that keeps the world by reference with a finder and a reader,
// so the search runs when the field is read and not when it is registered. A finder that returns
// null gives a JSON null; otherwise the reader's value is converted to JSON.
// RegisterChaserCameraFields supplies the two finders and a reader per field. The world must
// outlive the use of these closures.
template <class T, class Find, class Read>
void AddField(FieldRegistry& registry, const std::string& name, World& world, Find find, Read read) {
    registry.Add(name, [&world, find, read] {
        const T* found = find(world);
        return found ? Json(read(*found)) : Json(nullptr);
    });
}

}  // namespace

void RegisterChaserCameraFields(FieldRegistry& registry, World& world) {
    const auto chaser = [](World& w) { return FindChaser(w); };
    const auto camera = [](World& w) { return FindCameraController(w); };
    AddField<EnemyController>(registry, "chaser.x", world, chaser, [](const EnemyController& e) { return e.Object().Position().x; });
    AddField<EnemyController>(registry, "chaser.z", world, chaser, [](const EnemyController& e) { return e.Object().Position().z; });
    AddField<EnemyController>(registry, "chaser.shown", world, chaser, [](const EnemyController& e) { return e.MeshShown(); });
    AddField<EnemyController>(registry, "chaser.clip", world, chaser, [](const EnemyController& e) { return e.ClipNow(); });
    // True only when the follow has started and there is also an object to follow. Without a
    // camera the field is null, so a reader can tell that case from false.
    AddField<CameraController>(registry, "camera.following", world, camera,
                               [](const CameraController& c) { return c.FollowStarted() && c.ObjectFollow() != nullptr; });
    AddField<CameraController>(registry, "camera.pitch", world, camera, [](const CameraController& c) { return c.Object().EulerAngles().x; });
    AddField<CameraController>(registry, "camera.y", world, camera, [](const CameraController& c) { return c.Object().Position().y; });
    AddField<CameraController>(registry, "camera.z", world, camera, [](const CameraController& c) { return c.Object().Position().z; });
}

}  // namespace lw
