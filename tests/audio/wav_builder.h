// Builds WAV files byte by byte so tests can make both good and damaged ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lw::test {

// Composes WAV images in memory: a spec becomes a format chunk and a data chunk, which are joined
// in the caller's order behind a RIFF header. Sizes are computed from the bytes at hand, but no
// field is validated, so an odd spec still yields a well-formed container. With the format first,
// the data size lies at bytes 40 to 43 and the samples start at 44; tests patch those offsets.
struct WavSpec {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bits = 16;
    std::int32_t blockAlign = -1;  // -1: the correct value
    std::vector<std::int16_t> samples;  // interleaved when stereo
};

class ByteWriter {
public:
    ByteWriter& Tag(const char* tag) {
        bytes.insert(bytes.end(), tag, tag + 4);
        return *this;
    }
    ByteWriter& U16(std::uint32_t v) {
        // Keeps the low 16 bits, low byte first: 0x12345 is written as 45 23.
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    ByteWriter& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    ByteWriter& Raw(const std::vector<std::uint8_t>& raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

inline std::vector<std::uint8_t> FmtChunk(const WavSpec& spec) {
    // A stereo 16-bit spec gives 2 * 16 / 8 = 4. An explicit value also goes into the byte rate
    // below.
    const std::uint16_t align =
        spec.blockAlign < 0 ? static_cast<std::uint16_t>(spec.channels * spec.bits / 8) : spec.blockAlign;
    ByteWriter w;
    w.Tag("fmt ").U32(16).U16(spec.formatTag).U16(spec.channels).U32(spec.sampleRate);
    w.U32(spec.sampleRate * align).U16(align).U16(spec.bits);
    return w.bytes;
}

inline std::vector<std::uint8_t> DataChunk(const std::vector<std::int16_t>& samples) {
    ByteWriter w;
    w.Tag("data").U32(static_cast<std::uint32_t>(samples.size() * 2));
    for (const std::int16_t s : samples) w.U16(static_cast<std::uint16_t>(s));
    return w.bytes;
}

// A RIFF file from the given chunks, in order.
inline std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> body;
    for (const auto& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    ByteWriter w;
    // The RIFF size counts the WAVE tag but not the eight bytes before it: four mono samples make
    // a 40-byte body and a size of 44.
    w.Tag("RIFF").U32(static_cast<std::uint32_t>(body.size() + 4)).Tag("WAVE").Raw(body);
    return w.bytes;
}

inline std::vector<std::uint8_t> MakeWav(const WavSpec& spec) { return Riff({FmtChunk(spec), DataChunk(spec.samples)}); }

}  // namespace lw::test
