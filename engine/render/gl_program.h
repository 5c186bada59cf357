// Compiling and linking GLSL programs (private to the renderer).
#pragma once

#include <epoxy/gl.h>

namespace lw {

// Linear fog by the depth ahead of the camera, shared by the scene and
// particle vertex shaders; it goes right after their #version line. Depth is
// linear across a face, so the factor is worked out per vertex and each
// fragment only clamps it before mixing in the fog colour.
#define LW_GLSL_FOG                                                                                        \
    "uniform vec2 uFogLine;\n" /* clear = depth * x + y; (0, 1) without fog */                             \
    "float FogClear(vec4 view) { return view.z * uFogLine.x + uFogLine.y; }\n"

// The world bending of vertex shaders, on a view-space position; shared so
// every pass bends alike and nothing detaches from what it stands on.
#define LW_GLSL_BEND                                                                                       \
    "uniform bool uBent;\n"                                                                                \
    "uniform vec4 uBend;\n" /* x bend, y bend, x bias, y bias */                                            \
    "vec4 ApplyBend(vec4 view) {\n"                                                                        \
    "    if (!uBent) return view;\n"                                                                       \
    "    float dx = max(view.z - uBend.z, 0.0);\n"                                                         \
    "    float dy = max(view.z - uBend.w, 0.0);\n"                                                         \
    "    view.x += uBend.x * dx * dx;\n"                                                                   \
    "    view.y += uBend.y * dy * dy;\n"                                                                   \
    "    return view;\n"                                                                                   \
    "}\n"

// Throws std::runtime_error carrying the driver's log when a stage fails.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace lw
