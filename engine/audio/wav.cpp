// RIFF/WAVE reader. Every size field is checked against the bytes really
// present, so damaged or hostile files fail instead of reading past the end.
#include "engine/audio/wav.h"

namespace lw {
namespace {

// Turns the bytes of a WAV file into mono samples in two stages. ParseWav first walks the chunk
// list, checking the format through ReadFormat and keeping only a view of the sample data. Once
// the walk ends it copies the frames out, so the format and data chunks may come in either order.
// The byte helpers do no bounds checks; their callers compare sizes first.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384000;

// Little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100. Needs at + 1 inside the span.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Each byte is widened before its shift, since a plain byte promotes to signed int and a high one
// shifted by 24 would reach the sign bit.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
    return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
};

std::optional<Format> ReadFormat(std::span<const std::uint8_t> fmt, std::string& error) {
    if (fmt.size() < 16) {
        error = "format chunk too short";
        return std::nullopt;
    }
    std::uint16_t tag = U16(fmt, 0);
    // The extensible layout names the real format in its sub-format id.
    if (tag == kFormatExtensible && fmt.size() >= 26) tag = U16(fmt, 24);
    const Format format{U16(fmt, 2), U32(fmt, 4)};
    // A frame must be exactly two bytes per channel, 4 for stereo, because ParseWav steps through
    // the data by that size.
    const std::uint16_t blockAlign = U16(fmt, 12);
    const std::uint16_t bits = U16(fmt, 14);
    if (tag != kFormatPcm) {
        error = "not PCM (format " + std::to_string(tag) + ")";
    } else if (bits != 16) {
        error = std::to_string(bits) + "-bit samples, only 16-bit are read";
    } else if (format.channels != 1 && format.channels != 2) {
        error = std::to_string(format.channels) + " channels, only mono and stereo are read";
    } else if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate) {
        error = "sample rate " + std::to_string(format.sampleRate) + " out of range";
    } else if (blockAlign != format.channels * 2) {
        error = "block size does not match the channels";
    } else {
        return format;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PcmSound> ParseWav(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // Holds at <= bytes.size() on each pass, so the unsigned subtraction cannot wrap.
    while (bytes.size() - at >= 8) {
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with the bytes left rather than by adding size to body, so a huge size cannot
        // overflow the sum.
        if (size > bytes.size() - body) {
            error = "chunk runs past the end of the file";
            return std::nullopt;
        }
        // A repeated format chunk replaces the earlier one, while only the first data chunk
        // counts.
        if (Tag(bytes, at, "fmt ")) {
            format = ReadFormat(bytes.subspan(body, size), error);
            if (!format) return std::nullopt;
        } else if (Tag(bytes, at, "data") && !haveData) {
            data = bytes.subspan(body, size);
            haveData = true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
        // An odd-sized last chunk may lack its pad byte, which puts the cursor one past the end;
        // leaving here keeps the loop condition from wrapping.
        if (at > bytes.size()) break;
    }
    if (!format) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!haveData) {
        error = "no data chunk";
        return std::nullopt;
    }

    PcmSound sound;
    sound.sampleRate = static_cast<int>(format->sampleRate);
    const std::size_t frameBytes = format->channels * 2u;
    const std::size_t frames = data.size() / frameBytes;  // a partial last frame is dropped
    sound.samples.reserve(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t offset = i * frameBytes;
        int mixed = static_cast<std::int16_t>(U16(data, offset));
        // The sum is taken in int, so 32767 + 32767 does not overflow and halves back to 32767.
        if (format->channels == 2) mixed = (mixed + static_cast<std::int16_t>(U16(data, offset + 2))) / 2;
        sound.samples.push_back(static_cast<std::int16_t>(mixed));
    }
    return sound;
}

}  // namespace lw
