// Reading RIFF/WAVE files of 16-bit PCM into mono samples, the one format
// the game's sound clips come in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lw {

struct PcmSound {
    std::vector<std::int16_t> samples;  // mono
    int sampleRate = 0;
};

// Accepts 16-bit PCM with one or two channels (two are mixed down to one).
// Anything else, or a damaged file, yields nullopt and a reason in `error`.
std::optional<PcmSound> ParseWav(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace lw
