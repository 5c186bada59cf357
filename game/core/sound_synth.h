// Sound recipes and their synthesis: each sound is a mix of tones, noise and
// note sequences with frequency sweeps and attack/release envelopes, turned
// into 16-bit mono samples. Pure and deterministic, so tests check samples.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/content/content_fwd.h"

namespace lw {

enum class Wave { sine, square, triangle, saw, noise };

// One voice of a sound. With `notes` the voice plays that sequence (MIDI note
// numbers, a negative number rests) at `step` seconds per note, each note
// `length` long at most and shaped by the envelope; otherwise one tone of
// `length` sweeping `freqFrom` -> `freqTo`.
struct SoundPart {
    Wave wave = Wave::sine;
    float start = 0.0f;
    float length = 0.1f;
    float freqFrom = 440.0f;
    float freqTo = 440.0f;
    float volume = 0.5f;
    float attack = 0.005f;
    float release = 0.05f;
    std::vector<int> notes;
    float step = 0.25f;
};

struct SoundRecipe {
    float length = 0.1f;  // seconds; parts beyond it are cut
    std::vector<SoundPart> parts;
};

struct SoundRecipes {
    int sampleRate = 22050;
    std::map<std::string, SoundRecipe> sounds;
    // Modules audio field -> sound name.
    std::map<std::string, std::string> fields;
};

// Throws ContentError naming `file` and the sound on any mistake.
SoundRecipes ParseSoundRecipes(const JsonDocument& document);
std::vector<std::int16_t> Synthesise(const SoundRecipe& recipe, int sampleRate);

}  // namespace lw
