// The OpenAL device and context behind AudioDevice, kept alive by every
// clip and source that still holds an OpenAL object of it.
#pragma once

#include <memory>

#include <AL/alc.h>

namespace lw {

struct AudioContext {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ~AudioContext();

    // Null when no device could be opened.
    static std::shared_ptr<AudioContext> Open();
};

}  // namespace lw
