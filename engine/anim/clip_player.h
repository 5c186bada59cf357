// The clip player of characters: plays named clips with a speed and a wrap
// mode each, cross-fades between them by weight and fires their events.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/target.h"
#include "engine/anim/playback.h"

namespace lw {

// Once stops at the end and rewinds; ClampForever keeps playing the last pose.
enum class WrapMode { Once, Loop, ClampForever };

class ClipPlayer {
public:
    explicit ClipPlayer(AnimationTarget& target);

    // Binds the clip's curves to the target now; replaces a clip of the same
    // name. Its wrap mode starts as Loop or Once from the clip's loop flag.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    bool HasClip(std::string_view name) const;

    // Plays the clip alone at full weight, stopping the others. A clip that
    // is already playing keeps its time; Rewind restarts it. False if unknown.
    bool Play(std::string_view name);
    // Fades the clip in and every other playing clip out over fadeSeconds. A
    // property that only some of the clips drive follows those clips fully.
    bool CrossFade(std::string_view name, float fadeSeconds);
    void Stop();
    void Stop(std::string_view name);
    // Back to time 0; the events between the old time and the end are skipped.
    void Rewind(std::string_view name);
    // Plays the clip alone from its start at `speed` with `wrap` (how the
    // characters start each move). False if unknown.
    bool PlayFromStart(std::string_view name, float speed, WrapMode wrap);

    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    void SetSpeed(std::string_view name, float speed);  // negative counts as 0
    float Speed(std::string_view name) const;
    void SetWrapMode(std::string_view name, WrapMode mode);
    WrapMode GetWrapMode(std::string_view name) const;
    // Play time in seconds, counted on across loops; normalized = time / length.
    float Time(std::string_view name) const;
    void SetTime(std::string_view name, float seconds);
    float NormalizedTime(std::string_view name) const;
    float Length(std::string_view name) const;
    float Weight(std::string_view name) const;

    // Advances the playing clips by dt seconds (scaled game time), applies the
    // blended pose, then fires the events the play heads passed.
    void Update(float dt);

private:
    struct ClipState {
        anim_detail::BoundClip bound;
        WrapMode wrap = WrapMode::Once;
        double time = 0.0;
        float speed = 1.0f;
        float weight = 0.0f;
        float fadeTarget = 0.0f;
        float fadeRate = 0.0f;  // weight per second toward fadeTarget; 0 means none
        bool playing = false;
    };
    ClipState* Find(std::string_view name);
    const ClipState* Find(std::string_view name) const;
    static void Halt(ClipState& state);

    AnimationTarget* target_;
    anim_detail::ChannelSet channels_;
    std::vector<ClipState> states_;
    // Update's lists, kept so a steady frame allocates nothing.
    std::vector<ClipEvent> fired_;
    std::vector<ClipState*> finished_;
};

}  // namespace lw
