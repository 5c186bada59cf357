// The game's sound clips by name, synthesised once at start from the recipe
// file, and which Modules audio field plays which of them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "game/core/modules_field_list.h"

namespace lw {

class SoundLibrary {
public:
    // Replaces every clip. Throws ContentError naming the file when it is
    // missing or wrong, so the start fails with that message.
    void Load(AudioDevice& device, const std::filesystem::path& file);
    void Clear();

    // Null when no clip has that name ("" included).
    std::shared_ptr<const AudioClip> Clip(const AudioClipHandle& name) const;
    // Modules audio field name -> clip name.
    const std::map<std::string, std::string>& Fields() const { return fields_; }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::map<std::string, std::string> fields_;
};

SoundLibrary& GameSounds();

}  // namespace lw
