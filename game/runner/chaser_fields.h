// The chaser's and the camera's state for the headless driver's dump and
// expect lines.
#pragma once

namespace lw {

class FieldRegistry;
class World;

// "chaser.x", "chaser.z", "chaser.shown", "chaser.clip" (null without a
// chaser) and "camera.following", "camera.pitch", "camera.y", "camera.z".
void RegisterChaserCameraFields(FieldRegistry& registry, World& world);

}  // namespace lw
