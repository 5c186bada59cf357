// The decoration behaviours as template types, so scenery described as data
// (prefab JSON) can carry them: "RotateSkyBox", "RotateQuads",
// "RotateParticleSpeed", "ChangeLightFence", "DestroyParticle", "DisableMe",
// "CallAniRandom". Those that need a scene reference (AutoDisableMe,
// DebugController) are added in code.
#pragma once

namespace lw {

void RegisterCosmeticTemplateTypes();

}  // namespace lw
