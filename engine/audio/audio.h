// Sound output: one device, clips of 16-bit mono samples and sources that
// play them. Without a sound device (or when asked to be off) everything
// still works as a silent no-op, so headless runs need no special cases.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace lw {

struct AudioContext;  // the open device, shared by clips and sources

class AudioDevice {
public:
    // Opens the default output device unless `enabled` is false; when no
    // device can be opened the object is simply off.
    explicit AudioDevice(bool enabled = true);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOn() const { return context_ != nullptr; }
    void SetMasterVolume(float volume);  // clamped to 0..1
    float MasterVolume() const { return masterVolume_; }

private:
    friend class AudioClip;
    friend class AudioSource;
    std::shared_ptr<AudioContext> context_;
    float masterVolume_ = 1.0f;
};

class AudioClip {
public:
    // Null when the sample rate is not positive.
    static std::shared_ptr<const AudioClip> FromSamples(AudioDevice& device, std::span<const std::int16_t> samples,
                                                        int sampleRate);
    // Null (and a log line) when the file is missing or not a WAV we read.
    static std::shared_ptr<const AudioClip> FromWavFile(AudioDevice& device, const std::filesystem::path& file);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    float LengthSeconds() const { return lengthSeconds_; }

private:
    AudioClip(std::shared_ptr<AudioContext> context, unsigned buffer, float lengthSeconds);
    friend class AudioSource;

    std::shared_ptr<AudioContext> context_;
    unsigned buffer_ = 0;  // 0 when audio is off
    float lengthSeconds_ = 0.0f;
};

// A player of one clip at a time. Sources keep their clip alive while it is
// set, so a clip can be released by its owner at any moment.
class AudioSource {
public:
    explicit AudioSource(AudioDevice& device);
    ~AudioSource();
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;

    void SetClip(std::shared_ptr<const AudioClip> clip);  // stops what was playing
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    void SetPitch(float pitch);    // playback speed factor, kept above 0
    void SetVolume(float volume);  // clamped to 0..1
    void SetLoop(bool loop);
    float Pitch() const { return pitch_; }
    float Volume() const { return volume_; }
    bool Loop() const { return loop_; }

    void Play();  // from the start, also when already playing
    void Stop();
    bool IsPlaying() const;

private:
    void Release();

    std::shared_ptr<AudioContext> context_;
    unsigned source_ = 0;  // 0 when audio is off
    std::shared_ptr<const AudioClip> clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool loop_ = false;
};

}  // namespace lw
