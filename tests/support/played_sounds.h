// The sound effects a test's scene played, in order: the shipped sounds on a
// silent device and a pool of one player that is read and cleared at the end
// of each frame, so a frame that plays two effects records only the last.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/sound_library.h"

namespace lw::test {

class PlayedSounds {
public:
    // `world` must outlive it.
    PlayedSounds(World& world, const std::filesystem::path& content) : world_(world) {
        GameSounds().Load(device_, content / "sounds" / "sounds.json");
        GameObject& holder = world.Create("PlayedSounds");
        CreateAudioPool(holder, device_, 1);
        holder.AddBehaviour<Reader>(played);
        holder_ = holder.Ref();
    }
    ~PlayedSounds() {
        Modules::audioSource.clear();
        if (GameObject* holder = holder_.Get()) world_.DestroyImmediate(holder);
        GameSounds().Clear();
    }
    PlayedSounds(const PlayedSounds&) = delete;
    PlayedSounds& operator=(const PlayedSounds&) = delete;

    // Clip names as the sound recipes call them.
    std::vector<AudioClipHandle> played;

private:
    class Reader : public Behaviour {
    public:
        explicit Reader(std::vector<AudioClipHandle>& played) : played_(played) {}
        void LateUpdate() override {
            GameObject* player = Modules::audioSource.empty() ? nullptr : Modules::audioSource.front().Get();
            auto* audio = player ? player->GetBehaviour<AudioPlayer>() : nullptr;
            if (!audio || !audio->source.Clip()) return;
            AudioClipHandle name = "?";
            for (const auto& [field, clip] : GameSounds().Fields())
                if (GameSounds().Clip(clip) == audio->source.Clip()) name = clip;
            played_.push_back(name);
            audio->source.SetClip(nullptr);
        }

    private:
        std::vector<AudioClipHandle>& played_;
    };

    World& world_;
    ObjectRef holder_;
    AudioDevice device_{false};
};

}  // namespace lw::test
