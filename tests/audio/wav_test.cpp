// WAV reading: the samples come out exactly, stereo is mixed down, and
// every kind of damage fails with a reason instead of a bad read.
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include "tests/audio/wav_builder.h"

namespace lw {
namespace {

using test::DataChunk;
using test::FmtChunk;
using test::MakeWav;
using test::Riff;
using test::WavSpec;

// Feeds built WAV images to ParseWav and compares the decoded rate and samples, or expects a
// refusal. The tests go through this wrapper, which also checks that the error text is empty
// exactly when a sound is returned, so a damaged file must give a reason as well as fail. Damage
// is made either in the spec or by patching bytes of a finished image.
std::optional<PcmSound> Parse(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto sound = ParseWav(bytes, error);
    EXPECT_EQ(sound.has_value(), error.empty()) << "an error text goes with every failure: " << error;
    return sound;
}

TEST(WavTest, MonoSamplesComeOutExactly) {
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768};
    const auto sound = Parse(MakeWav({.sampleRate = 44100, .samples = samples}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, 44100);
    EXPECT_EQ(sound->samples, samples);
}

TEST(WavTest, StereoIsMixedToMono) {
    // Each pair is averaged: (100 + 300) / 2 = 200. The pairs at the limits add up to -65536 and
    // 65534, which overflow 16 bits unless the sum is wider.
    const auto sound = Parse(MakeWav({.channels = 2, .samples = {100, 300, -32768, -32768, 32767, 32767, -5, 5}}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{200, -32768, 32767, 0}));
}

TEST(WavTest, OtherChunksAndPaddingAreSkipped) {
    // An odd-sized chunk is followed by one pad byte before the next.
    test::ByteWriter list;
    list.Tag("LIST").U32(3).Raw({'a', 'b', 'c', 0});
    const WavSpec spec{.samples = {7, 8, 9}};
    // With the data ahead of the format, the reader can't decode samples at the moment it meets
    // them.
    const auto sound = Parse(Riff({list.bytes, DataChunk(spec.samples), FmtChunk(spec)}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples, spec.samples);
}

TEST(WavTest, PartialLastFrameIsDropped) {
    // The one frame takes four bytes, so a data size of 5 leaves one byte over and the result is
    // (10 + 20) / 2 = 15.
    auto bytes = MakeWav({.channels = 2, .samples = {10, 20}});
    // Grow the data chunk by one byte that is present in the file.
    bytes[40] = 5;
    bytes.push_back(0x7F);
    const auto sound = Parse(bytes);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{15}));
}

TEST(WavTest, DamagedOrUnsupportedFilesFail) {
    const std::vector<std::int16_t> some = {1, 2, 3, 4};
    auto pastEnd = MakeWav({.samples = some});
    pastEnd[40] = 200;  // data size larger than what follows
    auto hugeChunk = MakeWav({.samples = some});
    // Added to a 32-bit offset of 44, this size would wrap round to 43 and slip past a simple end
    // check.
    hugeChunk[40] = hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = 0xFF;
    test::ByteWriter shortFmt;
    // The chunk's size matches its content, so the fault is just that the rate and the later
    // fields are absent.
    shortFmt.Tag("fmt ").U32(4).U16(1).U16(1);
    auto notWave = MakeWav({.samples = some});
    notWave[8] = 'X';

    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"header only", {'R', 'I', 'F', 'F'}},
        {"not WAVE", notWave},
        {"8-bit", MakeWav({.bits = 8, .samples = some})},
        {"24-bit", MakeWav({.bits = 24, .samples = some})},
        {"float", MakeWav({.formatTag = 3, .samples = some})},
        {"three channels", MakeWav({.channels = 3, .samples = {1, 2, 3}})},
        {"no channels", MakeWav({.channels = 0, .samples = some})},
        {"rate zero", MakeWav({.sampleRate = 0, .samples = some})},
        {"rate absurd", MakeWav({.sampleRate = 4000000000u, .samples = some})},
        {"wrong block size", MakeWav({.blockAlign = 3, .samples = some})},
        {"no format", Riff({DataChunk(some)})},
        {"no data", Riff({FmtChunk({})})},
        {"format too short", Riff({shortFmt.bytes, DataChunk(some)})},
        {"data past end", pastEnd},
        {"chunk size near 4 GiB", hugeChunk},
    };
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(Parse(bytes)) << name;
}

TEST(WavTest, EveryTruncationFailsCleanly) {
    const auto full = MakeWav({.channels = 2, .samples = {1, 2, 3, 4, 5, 6}});
    // The full image has 56 bytes and is itself left out because it is valid. A cut at 48 still
    // holds one whole frame, yet must fail since the header promises 12 data bytes.
    for (std::size_t length = 0; length < full.size(); ++length) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(Parse(cut)) << "cut at " << length;
    }
}

}  // namespace
}  // namespace lw
