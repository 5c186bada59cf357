// Sources as OpenAL sources. Settings are remembered even with sound off,
// so game code reads back what it set either way.
#include <algorithm>
#include <cmath>
#include <utility>

#include <AL/al.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_context.h"

namespace lw {
namespace {

// OpenAL rejects a pitch of 0 or below; a very slow pitch is the nearest.
constexpr float kMinPitch = 0.01f;

// NaN would pass std::clamp unchanged and then poison the mixer.
float ClampOrLow(float value, float low, float high) { return std::isnan(value) ? low : std::clamp(value, low, high); }

}  // namespace

AudioSource::AudioSource(AudioDevice& device) : context_(device.context_) {
    if (!context_) return;
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        // Out of voices: this source stays silent rather than failing.
        source_ = 0;
        context_.reset();
    }
}

AudioSource::~AudioSource() { Release(); }

AudioSource::AudioSource(AudioSource&& other) noexcept
    : context_(std::move(other.context_)),
      source_(std::exchange(other.source_, 0)),
      clip_(std::move(other.clip_)),
      pitch_(other.pitch_),
      volume_(other.volume_),
      loop_(other.loop_) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    if (this != &other) {
        Release();
        context_ = std::move(other.context_);
        source_ = std::exchange(other.source_, 0);
        clip_ = std::move(other.clip_);
        pitch_ = other.pitch_;
        volume_ = other.volume_;
        loop_ = other.loop_;
    }
    return *this;
}

void AudioSource::Release() {
    if (source_ != 0) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    // The clip goes before the context it was made in.
    clip_.reset();
    context_.reset();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (source_ != 0) {
        // A buffer cannot be swapped under a playing source.
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, clip ? static_cast<ALint>(clip->buffer_) : 0);
    }
    clip_ = std::move(clip);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = ClampOrLow(pitch, kMinPitch, 100.0f);
    if (source_ != 0) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = ClampOrLow(volume, 0.0f, 1.0f);
    if (source_ != 0) alSourcef(source_, AL_GAIN, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (source_ != 0) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play() {
    if (source_ == 0 || !clip_ || clip_->buffer_ == 0) return;
    alSourcePlay(source_);
}

void AudioSource::Stop() {
    if (source_ != 0) alSourceStop(source_);
}

bool AudioSource::IsPlaying() const {
    if (source_ == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace lw
