// Loading the recipe file and synthesising every clip.
#include "game/core/sound_library.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "game/core/sound_synth.h"

namespace lw {

void SoundLibrary::Load(AudioDevice& device, const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": missing (the sound recipes)");
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    const SoundRecipes recipes = ParseSoundRecipes(data, file.string());
    Clear();
    for (const auto& [name, recipe] : recipes.sounds) {
        const auto samples = Synthesise(recipe, recipes.sampleRate);
        clips_[name] = AudioClip::FromSamples(device, samples, recipes.sampleRate);
    }
    fields_ = recipes.fields;
}

void SoundLibrary::Clear() {
    clips_.clear();
    fields_.clear();
}

std::shared_ptr<const AudioClip> SoundLibrary::Clip(const AudioClipHandle& name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

SoundLibrary& GameSounds() {
    static SoundLibrary library;
    return library;
}

}  // namespace lw
