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

// Throws std::runtime_error carrying the driver's log when a stage fails.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace lw
