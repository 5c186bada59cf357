// Parsing sound recipes and mixing their voices into samples.
#include "game/core/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "game/core/rounding.h"

namespace lw {
namespace {

using nlohmann::json;

const std::map<std::string, Wave> kWaves = {{"sine", Wave::sine},       {"square", Wave::square},
                                            {"triangle", Wave::triangle}, {"saw", Wave::saw},
                                            {"noise", Wave::noise}};

float NoteFrequency(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

// One cycle's shape at phase 0..1.
float Shape(Wave wave, double phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::sine: return float(std::sin(2.0 * std::numbers::pi * phase));
        case Wave::square: return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::triangle: return float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Wave::saw: return float(2.0 * phase - 1.0);
        case Wave::noise:
            noise = noise * 1664525u + 1013904223u;  // fixed seed per voice: every build sounds the same
            return float(noise >> 8) / float(1u << 23) - 1.0f;
    }
    return 0.0f;
}

float Envelope(float t, float length, float attack, float release) {
    if (t < 0.0f || t >= length) return 0.0f;
    float gain = 1.0f;
    if (attack > 0.0f && t < attack) gain = t / attack;
    if (release > 0.0f && length - t < release) gain = std::min(gain, (length - t) / release);
    return gain;
}

// A tone from `from` to `to` Hz (an exponential sweep) added into `mix`.
void AddTone(std::vector<float>& mix, int rate, const SoundPart& part, float start, float length, float from,
             float to) {
    std::uint32_t noise = 12345u;
    double phase = 0.0;
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * float(rate));
    for (std::size_t i = first; i < mix.size(); ++i) {
        const float t = float(i) / float(rate) - start;
        if (t >= length) break;
        const float freq = from * std::pow(to / from, length > 0.0f ? t / length : 0.0f);
        mix[i] += part.volume * Envelope(t, length, part.attack, part.release) * Shape(part.wave, phase, noise);
        phase += double(freq) / double(rate);
        phase -= std::floor(phase);
    }
}

void Require(bool ok, const std::string& file, const std::string& where, const std::string& what) {
    if (!ok) throw ContentError(file + ": " + where + ": " + what);
}

SoundPart ParsePart(const json& j, const std::string& file, const std::string& where) {
    Require(j.is_object(), file, where, "a part is an object");
    SoundPart p;
    for (const auto& [key, value] : j.items()) {
        const std::string at = where + "/" + key;
        if (key == "wave") {
            const auto w = kWaves.find(value.is_string() ? value.get<std::string>() : "");
            Require(w != kWaves.end(), file, at, "wave is sine, square, triangle, saw or noise");
            p.wave = w->second;
        } else if (key == "freq") {
            Require(value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number() &&
                        value[0].get<float>() > 0.0f && value[1].get<float>() > 0.0f,
                    file, at, "freq is [from, to] in Hz, both above 0");
            p.freqFrom = value[0].get<float>();
            p.freqTo = value[1].get<float>();
        } else if (key == "notes") {
            Require(value.is_array() && !value.empty(), file, at, "notes is a list of note numbers");
            for (const auto& n : value) {
                Require(n.is_number_integer(), file, at, "notes are whole numbers");
                p.notes.push_back(n.get<int>());
            }
        } else if (key == "start" || key == "length" || key == "volume" || key == "attack" || key == "release" ||
                   key == "step") {
            Require(value.is_number() && value.get<float>() >= 0.0f, file, at, "a number of at least 0");
            const float v = value.get<float>();
            if (key == "start") p.start = v;
            else if (key == "length") p.length = v;
            else if (key == "volume") p.volume = v;
            else if (key == "attack") p.attack = v;
            else if (key == "release") p.release = v;
            else p.step = v;
        } else {
            Require(false, file, at, "unknown field");
        }
    }
    Require(p.notes.empty() || p.step > 0.0f, file, where, "a note sequence needs a step above 0");
    return p;
}

}  // namespace

SoundRecipes ParseSoundRecipes(const json& data, const std::string& file) {
    Require(data.is_object() && data.contains("sounds") && data["sounds"].is_object(), file, "/sounds",
            "the file holds an object \"sounds\"");
    SoundRecipes out;
    if (data.contains("sampleRate")) {
        Require(data["sampleRate"].is_number_integer() && data["sampleRate"].get<int>() >= 8000, file,
                "/sampleRate", "a whole number of at least 8000");
        out.sampleRate = data["sampleRate"].get<int>();
    }
    for (const auto& [name, sound] : data["sounds"].items()) {
        const std::string where = "/sounds/" + name;
        Require(sound.is_object() && sound.contains("length") && sound["length"].is_number() &&
                    sound["length"].get<float>() > 0.0f && sound.contains("parts") && sound["parts"].is_array(),
                file, where, "a sound has a length above 0 and a list of parts");
        SoundRecipe recipe;
        recipe.length = sound["length"].get<float>();
        for (std::size_t i = 0; i < sound["parts"].size(); ++i)
            recipe.parts.push_back(ParsePart(sound["parts"][i], file, where + "/parts/" + std::to_string(i)));
        out.sounds.emplace(name, std::move(recipe));
    }
    if (data.contains("fields")) {
        Require(data["fields"].is_object(), file, "/fields", "an object of field -> sound");
        for (const auto& [field, sound] : data["fields"].items()) {
            Require(sound.is_string() && out.sounds.count(sound.get<std::string>()) != 0, file, "/fields/" + field,
                    "names a sound of this file");
            out.fields.emplace(field, sound.get<std::string>());
        }
    }
    return out;
}

std::vector<std::int16_t> Synthesise(const SoundRecipe& recipe, int sampleRate) {
    std::vector<float> mix(static_cast<std::size_t>(RoundToInt(recipe.length * float(sampleRate))), 0.0f);
    for (const SoundPart& part : recipe.parts) {
        if (part.notes.empty()) {
            AddTone(mix, sampleRate, part, part.start, part.length, part.freqFrom, part.freqTo);
            continue;
        }
        for (std::size_t i = 0; i < part.notes.size(); ++i) {
            if (part.notes[i] < 0) continue;
            const float f = NoteFrequency(part.notes[i]);
            AddTone(mix, sampleRate, part, part.start + float(i) * part.step, std::min(part.length, part.step), f, f);
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [](float v) {
        return static_cast<std::int16_t>(RoundToInt(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return samples;
}

}  // namespace lw
