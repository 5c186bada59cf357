// How the Modules field tables below are written: each role header lists its
// fields once as X(type, name, initial), and that one list gives the
// declaration, the reset to the initial value and the driver's registration.
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/object.h"

#define LW_MODULES_DECLARE_FIELD(type, name, initial) static inline type name = initial;

namespace lw {

using StringList = std::vector<std::string>;
using FloatList = std::vector<float>;
using ObjectList = std::vector<ObjectRef>;

// Engine assets that have no engine type yet are named by their asset name
// ("" is none) until the audio and picture modules land.
using AudioClipHandle = std::string;
using PictureHandle = std::string;
using PictureList = std::vector<PictureHandle>;

}  // namespace lw
