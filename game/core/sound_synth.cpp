// Parsing sound recipes and mixing their voices into samples.
#include "game/core/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/json_reader.h"
#include "game/core/rounding.h"

namespace lw {
namespace {

using nlohmann::json;

// Turns a recipe document into checked SoundRecipes, and one recipe into 16-bit samples.
// ParseSoundRecipes walks the sounds and hands each voice to ParsePart; Synthesise later adds the
// voices one by one into a float buffer through AddTone, which multiplies Shape by Envelope, and
// converts to integers only at the end. The synthesis does not check its input again: it relies on
// the parser for frequencies above 0 and a usable note step.
const std::map<std::string, Wave> kWaves = {{"sine", Wave::sine},       {"square", Wave::square},
                                            {"triangle", Wave::triangle}, {"saw", Wave::saw},
                                            {"noise", Wave::noise}};

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so note 81 gives
// 880 Hz and note 57 gives 220 Hz.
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
            // The top 24 bits, which a float holds exactly, divided by 2^23 give 0 up to just
            // under 2; taking 1 away centres the noise on 0. The phase plays no part, so a noise
            // voice ignores its frequency.
            return float(noise >> 8) / float(1u << 23) - 1.0f;
    }
    return 0.0f;
}

float Envelope(float t, float length, float attack, float release) {
    if (t < 0.0f || t >= length) return 0.0f;
    float gain = 1.0f;
    if (attack > 0.0f && t < attack) gain = t / attack;
    // The smaller gain wins where attack and release overlap. With length 0.1 and release 0.05, t
    // = 0.075 leaves 0.025 s, so the gain is 0.5.
    if (release > 0.0f && length - t < release) gain = std::min(gain, (length - t) / release);
    return gain;
}

// A tone from `from` to `to` Hz (an exponential sweep) added into `mix`.
void AddTone(std::vector<float>& mix, int rate, const SoundPart& part, float start, float length, float from,
             float to) {
    std::uint32_t noise = 12345u;
    double phase = 0.0;
    // Rounded down, so the first sample can fall just before `start`; Envelope gives 0 for that
    // negative t. A start past the end of the mix adds nothing.
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * float(rate));
    for (std::size_t i = first; i < mix.size(); ++i) {
        const float t = float(i) / float(rate) - start;
        if (t >= length) break;
        // Equal times give equal ratios: 440 to 880 Hz passes about 622 Hz halfway, not 660. Both
        // ends must be above 0 for the division and the power to hold.
        const float freq = from * std::pow(to / from, length > 0.0f ? t / length : 0.0f);
        mix[i] += part.volume * Envelope(t, length, part.attack, part.release) * Shape(part.wave, phase, noise);
        // The phase is summed sample by sample rather than computed from t, so the wave stays
        // continuous while the frequency sweeps. Dropping the whole cycles keeps it in the 0..1
        // range Shape expects.
        phase += double(freq) / double(rate);
        phase -= std::floor(phase);
    }
}

SoundPart ParsePart(JsonReader& part) {
    part.ExpectObject();
    SoundPart p;
    if (auto wave = part.Take("wave")) {
        // A value that is not a string is looked up as "", which is not in the table, so it fails
        // with the same message as an unknown name.
        const auto w = kWaves.find(wave->Json().is_string() ? wave->Text() : "");
        if (w == kWaves.end()) wave->Fail("wave is sine, square, triangle, saw or noise");
        p.wave = w->second;
    }
    if (auto freq = part.Take("freq")) {
        const json& value = freq->Json();
        if (!(value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number() &&
              value[0].get<float>() > 0.0f && value[1].get<float>() > 0.0f))
            freq->Fail("freq is [from, to] in Hz, both above 0");
        p.freqFrom = value[0].get<float>();
        p.freqTo = value[1].get<float>();
    }
    if (auto notes = part.Take("notes")) {
        if (!notes->Json().is_array() || notes->Json().empty()) notes->Fail("notes is a list of note numbers");
        for (const auto& n : notes->Json()) {
            if (!n.is_number_integer()) notes->Fail("notes are whole numbers");
            p.notes.push_back(n.get<int>());
        }
    }
    // A missing key leaves the SoundPart default in place; zero is accepted, a negative number is
    // not.
    for (const auto& [key, target] : {std::pair{"start", &p.start}, {"length", &p.length}, {"volume", &p.volume},
                                      {"attack", &p.attack}, {"release", &p.release}, {"step", &p.step}}) {
        auto field = part.Take(key);
        if (!field) continue;
        if (!field->Json().is_number() || field->Json().get<float>() < 0.0f) field->Fail("a number of at least 0");
        *target = field->Json().get<float>();
    }
    part.RejectUnknown();
    // Checked only with notes, since a single tone never uses step. Synthesise cuts each note to
    // at most one step, so a step of 0 would make the whole sequence silent.
    if (!p.notes.empty() && p.step <= 0.0f) part.Fail("a note sequence needs a step above 0");
    return p;
}

}  // namespace

SoundRecipes ParseSoundRecipes(const JsonDocument& document) {
    JsonReader root(document);
    const json& data = document.Root();
    // Comes first because the code below dereferences root.Take("sounds") without testing it.
    if (!(data.is_object() && data.contains("sounds") && data["sounds"].is_object()))
        document.Fail("/sounds", "the file holds an object \"sounds\"");
    SoundRecipes out;
    if (auto rate = root.Take("sampleRate")) {
        if (!(rate->Json().is_number_integer() && rate->Json().get<int>() >= 8000))
            rate->Fail("a whole number of at least 8000");
        out.sampleRate = rate->Json().get<int>();
    }
    JsonReader sounds = *root.Take("sounds");
    for (const auto& [name, value] : data["sounds"].items()) {
        JsonReader sound = *sounds.Take(name);
        if (!(value.is_object() && value.contains("length") && value["length"].is_number() &&
              value["length"].get<float>() > 0.0f && value.contains("parts") && value["parts"].is_array()))
            sound.Fail("a sound has a length above 0 and a list of parts");
        SoundRecipe recipe;
        recipe.length = value["length"].get<float>();
        // The length was read straight from the JSON, so it has to be marked as known here or
        // RejectUnknown would refuse it.
        sound.Skip("length");
        JsonReader parts = *sound.Take("parts");
        for (std::size_t i = 0; i < parts.Size(); ++i) {
            JsonReader part = parts.Item(i);
            recipe.parts.push_back(ParsePart(part));
        }
        sound.RejectUnknown();
        out.sounds.emplace(name, std::move(recipe));
    }
    // Read after the sounds, because each field must name an entry already in out.sounds.
    if (auto fields = root.Take("fields")) {
        if (!fields->Json().is_object()) fields->Fail("an object of field -> sound");
        for (const auto& [field, value] : fields->Json().items()) {
            JsonReader sound = *fields->Take(field);
            if (!(value.is_string() && out.sounds.count(value.get<std::string>()) != 0))
                sound.Fail("names a sound of this file");
            out.fields.emplace(field, value.get<std::string>());
        }
    }
    root.RejectUnknown();
    return out;
}

std::vector<std::int16_t> Synthesise(const SoundRecipe& recipe, int sampleRate) {
    // The buffer's size fixes the sound's length, 0.1 s at 22050 giving 2205 samples; AddTone
    // stops at its end.
    std::vector<float> mix(static_cast<std::size_t>(RoundToInt(recipe.length * float(sampleRate))), 0.0f);
    for (const SoundPart& part : recipe.parts) {
        if (part.notes.empty()) {
            AddTone(mix, sampleRate, part, part.start, part.length, part.freqFrom, part.freqTo);
            continue;
        }
        for (std::size_t i = 0; i < part.notes.size(); ++i) {
            // A rest adds no tone but still takes its step, because start times come from the
            // index: with notes 69, -1, 72 and step 0.25, the third starts 0.5 s after part.start.
            if (part.notes[i] < 0) continue;
            const float f = NoteFrequency(part.notes[i]);
            AddTone(mix, sampleRate, part, part.start + float(i) * part.step, std::min(part.length, part.step), f, f);
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), [](float v) {
        // Voices are summed without scaling, so two peaks of 0.7 reach 1.4; the clamp holds that
        // at 32767 instead of letting it overflow 16 bits.
        return static_cast<std::int16_t>(RoundToInt(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    return samples;
}

}  // namespace lw
