// Compiling and linking GLSL programs (private to the renderer).
#pragma once

#include <epoxy/gl.h>

namespace lw {

// Linear distance fog shared by the scene and particle fragment shaders; it
// goes right after their #version line. Distance is per fragment, from the
// view-space position, so large faces near the camera fog correctly.
#define LW_GLSL_FOG                                                                                        \
    "uniform bool uFog;\n"                                                                                 \
    "uniform vec3 uFogColour;\n"                                                                           \
    "uniform vec2 uFogRange;\n"                                                                            \
    "vec3 ApplyFog(vec3 colour, vec3 viewPosition) {\n"                                                    \
    "    if (!uFog) return colour;\n"                                                                      \
    "    float clear = clamp((uFogRange.y - length(viewPosition)) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);\n" \
    "    return mix(uFogColour, colour, clear);\n"                                                         \
    "}\n"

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
