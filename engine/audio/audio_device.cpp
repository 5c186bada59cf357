// Opening the output device. A second AudioDevice shares the open context,
// since OpenAL has one current context per process.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <AL/al.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_context.h"
#include "engine/base/log.h"

namespace lw {
namespace {

// On a machine without a sound card the sound libraries print a page of
// their own errors while OpenAL probes them; our one line says it calmly.
ALCdevice* OpenDefaultDeviceQuietly() {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (saved >= 0 && null >= 0) {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
    }
    if (null >= 0) ::close(null);
    if (saved >= 0) ::close(saved);
    return device;
}

}  // namespace

AudioContext::~AudioContext() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

std::shared_ptr<AudioContext> AudioContext::Open() {
    static std::weak_ptr<AudioContext> current;
    if (auto shared = current.lock()) return shared;

    ALCdevice* device = OpenDefaultDeviceQuietly();
    if (!device) {
        LogInfo("audio: no output device, sound is off");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        LogWarn("audio: cannot create a context, sound is off");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto opened = std::make_shared<AudioContext>();
    opened->device = device;
    opened->context = context;
    current = opened;
    return opened;
}

AudioDevice::AudioDevice(bool enabled) {
    if (enabled) context_ = AudioContext::Open();
}

AudioDevice::~AudioDevice() = default;

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (context_) alListenerf(AL_GAIN, masterVolume_);
}

}  // namespace lw
