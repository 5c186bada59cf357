// Loading the recipe file and synthesising every clip.
#include "game/core/sound_library.h"

#include "engine/content/json_reader.h"
#include "game/core/sound_synth.h"

namespace lw {

// Fills the clip table by parsing the recipe file, synthesising each sound and wrapping its
// samples as an audio clip, so later lookups by name do no synthesis.
void SoundLibrary::Load(AudioDevice& device, const std::filesystem::path& file) {
    const SoundRecipes recipes = ParseSoundRecipes(JsonDocument::Load(file));
    // Parsed before Clear, so a file that fails to parse throws while the old clips are still in
    // place.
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
