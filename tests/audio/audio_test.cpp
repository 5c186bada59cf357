// Devices, clips and sources: with sound off every call is a harmless no-op;
// on OpenAL's silent "null" output the real calls are checked as well.
#include "engine/audio/audio.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

#include <AL/al.h>
#include <gtest/gtest.h>

#include "tests/audio/wav_builder.h"

namespace lw {
namespace {

// Tests never make a sound, whatever hardware the machine has.
const bool kSilentOutput = ::setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// A sine wave with a peak of 8000, well inside the 16-bit range. It advances 0.1 radians per
// sample, about 63 samples a cycle, so the pitch depends on the rate the caller gives the clip.
std::vector<std::int16_t> Tone(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.1));
    return samples;
}

// The process id keeps test processes running side by side from overwriting each other's files.
// The stream closes before the path is returned, and the caller removes the file.
std::filesystem::path WriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".wav");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(AudioOffTest, EverythingIsSafeAndNothingPlays) {
    AudioDevice device(false);
    EXPECT_FALSE(device.IsOn());
    device.SetMasterVolume(3.0f);
    EXPECT_EQ(device.MasterVolume(), 1.0f);

    // Samples are accepted even with the device off, so length still works: 22050 samples at 22050
    // per second is 1 s.
    const auto clip = AudioClip::FromSamples(device, Tone(22050), 22050);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->LengthSeconds(), 1.0f);

    AudioSource source(device);
    source.Play();  // no clip yet
    source.SetClip(clip);
    source.SetPitch(0.9f);
    source.SetVolume(0.5f);
    source.SetLoop(true);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    source.Stop();
    EXPECT_EQ(source.Pitch(), 0.9f);
    EXPECT_EQ(source.Volume(), 0.5f);
    EXPECT_TRUE(source.Loop());

    // The clip must travel with the move, and the new source must remain as silent as the old one.
    AudioSource moved(std::move(source));
    moved.Play();
    EXPECT_FALSE(moved.IsPlaying());
    EXPECT_EQ(moved.Clip(), clip);
}

TEST(AudioOffTest, SettingsAreClampedToValidRanges) {
    AudioDevice device(false);
    AudioSource source(device);
    struct Case {
        float given;
        float pitch;
        float volume;
    };
    // Pitch stops at 0.01 and not at zero, while volume is held to 0 to 1, so 2.0 stays as a pitch
    // but becomes 1 as a volume. NAN needs its own row: it compares false with everything, so a
    // plain pair of range comparisons would let it through, and here it must give the lower limit.
    const Case cases[] = {{-1.0f, 0.01f, 0.0f}, {0.0f, 0.01f, 0.0f}, {2.0f, 2.0f, 1.0f}, {NAN, 0.01f, 0.0f}};
    for (const Case& c : cases) {
        source.SetPitch(c.given);
        source.SetVolume(c.given);
        device.SetMasterVolume(c.given);
        EXPECT_EQ(source.Pitch(), c.pitch) << c.given;
        EXPECT_EQ(source.Volume(), c.volume) << c.given;
        EXPECT_EQ(device.MasterVolume(), c.volume) << c.given;
    }
}

TEST(AudioClipTest, LoadsFromWavFilesAndRejectsBadOnes) {
    AudioDevice device(false);
    const auto good = WriteTempFile("laneway-good", test::MakeWav({.sampleRate = 8000, .samples = Tone(4000)}));
    // The bytes end just after the RIFF tag, so the reader must notice the short header before
    // using any field in it.
    const auto bad = WriteTempFile("laneway-bad", {'R', 'I', 'F', 'F', 0, 0});

    const auto clip = AudioClip::FromWavFile(device, good);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->LengthSeconds(), 0.5f);
    EXPECT_FALSE(AudioClip::FromWavFile(device, bad));
    EXPECT_FALSE(AudioClip::FromWavFile(device, "/nonexistent/laneway.wav"));
    // A rate of zero has to be refused, as a length in seconds cannot be worked out from it.
    EXPECT_FALSE(AudioClip::FromSamples(device, Tone(10), 0));

    std::filesystem::remove(good);
    std::filesystem::remove(bad);
}

// The real OpenAL path, on the null output (no sound, real mixing).
class AudioOnTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kSilentOutput);
        if (!device_.IsOn()) GTEST_SKIP() << "OpenAL null output not available";
    }
    // OpenAL holds an error until it is read, so one check here can catch a bad call from anywhere
    // in the test body, including the release of its local sources. It runs while device_ still
    // exists.
    void TearDown() override { EXPECT_EQ(alGetError(), AL_NO_ERROR) << "an OpenAL call was given a bad value"; }

    AudioDevice device_;
};

TEST_F(AudioOnTest, LoopingSourcePlaysUntilStopped) {
    AudioSource source(device_);
    source.SetClip(AudioClip::FromSamples(device_, Tone(4410), 44100));
    source.SetLoop(true);
    // Zero pitch and the volume of 2 are out of range on purpose; the clamping takes them to 0.01
    // and 1.
    source.SetPitch(0.0f);
    source.SetVolume(2.0f);
    device_.SetMasterVolume(0.5f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(source.IsPlaying()) << "a loop does not end by itself";
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioOnTest, OneShotEndsByItself) {
    AudioSource source(device_);
    source.SetClip(AudioClip::FromSamples(device_, Tone(441), 44100));
    source.Play();
    // The clip lasts 10 ms, but the moment it ends is up to OpenAL's mixing, so the test polls.
    // The 5 s limit turns a source that never ends into a failure instead of a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.IsPlaying() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioOnTest, ClipsCanBeSwappedAndReleasedWhilePlaying) {
    AudioSource source(device_);
    auto first = AudioClip::FromSamples(device_, Tone(44100), 44100);
    source.SetClip(first);
    source.SetLoop(true);
    source.Play();
    first.reset();  // the source keeps it alive
    EXPECT_TRUE(source.IsPlaying());

    // These 100 samples last about 2 ms. The loop setting from before the swap still applies,
    // which keeps the next IsPlaying check from racing the end of the clip.
    source.SetClip(AudioClip::FromSamples(device_, Tone(100), 44100));
    EXPECT_FALSE(source.IsPlaying()) << "a new clip stops the old one";
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.SetClip(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    // Without a clip, Play does nothing, even on a source that has played before.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioLifetimeTest, ClipsAndSourcesMayOutliveTheDevice) {
    ASSERT_TRUE(kSilentOutput);
    std::shared_ptr<const AudioClip> clip;
    // Declared outside the block so that the clip and the sources outlive the device created
    // inside it.
    std::vector<AudioSource> sources;
    {
        AudioDevice device;
        if (!device.IsOn()) GTEST_SKIP() << "OpenAL null output not available";
        clip = AudioClip::FromSamples(device, Tone(1000), 44100);
        for (int i = 0; i < 4; ++i) {
            // Growing the vector relocates sources that are already playing, so they must survive
            // that without stopping.
            sources.emplace_back(device);
            sources.back().SetClip(clip);
            sources.back().SetLoop(true);
            sources.back().Play();
        }
    }
    // The device object is gone but its output stays open for them.
    for (const AudioSource& source : sources) EXPECT_TRUE(source.IsPlaying());
    // Sources go first, then the last reference to the clip: OpenAL refuses to delete a buffer
    // that is still attached to a source.
    sources.clear();
    clip.reset();
}

}  // namespace
}  // namespace lw
