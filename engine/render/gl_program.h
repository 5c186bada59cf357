// Compiling and linking GLSL programs (private to the renderer).
#pragma once

#include <epoxy/gl.h>

namespace lw {

// Throws std::runtime_error carrying the driver's log when a stage fails.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace lw
