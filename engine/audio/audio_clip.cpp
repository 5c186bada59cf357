// Clips as OpenAL buffers; with sound off a clip still knows its length.
#include <fstream>
#include <iterator>

#include <AL/al.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_context.h"
#include "engine/audio/wav.h"
#include "engine/base/log.h"

namespace lw {

// Turns 16-bit mono samples into a shared, read-only clip that owns one OpenAL buffer. A WAV file
// passes through ParseWav and then FromSamples, so both factories share one upload path and report
// failure as null. Each clip holds a reference to the context its buffer was made in.
AudioClip::AudioClip(std::shared_ptr<AudioContext> context, unsigned buffer, float lengthSeconds)
    : context_(std::move(context)), buffer_(buffer), lengthSeconds_(lengthSeconds) {}

// The body runs before the members are destroyed, so context_ still keeps the OpenAL context open
// while the buffer is deleted.
AudioClip::~AudioClip() {
    if (buffer_ != 0) alDeleteBuffers(1, &buffer_);
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(AudioDevice& device, std::span<const std::int16_t> samples,
                                                        int sampleRate) {
    if (sampleRate <= 0) return nullptr;
    // One sample is one frame in mono: 22050 samples at 44100 Hz give 0.5 seconds.
    const float length = static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    ALuint buffer = 0;
    if (device.context_) {
        // OpenAL holds an error until it is read, so an older one is cleared here to keep it from
        // failing this upload.
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size_bytes()),
                     sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            LogWarn("audio: cannot upload a clip");
            if (buffer != 0) alDeleteBuffers(1, &buffer);
            return nullptr;
        }
    }
    return std::shared_ptr<const AudioClip>(new AudioClip(device.context_, buffer, length));
}

std::shared_ptr<const AudioClip> AudioClip::FromWavFile(AudioDevice& device, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogWarn("audio: cannot read " + file.string());
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto sound = ParseWav(bytes, error);
    if (!sound) {
        LogWarn("audio: " + file.string() + ": " + error);
        return nullptr;
    }
    return FromSamples(device, sound->samples, sound->sampleRate);
}

}  // namespace lw
