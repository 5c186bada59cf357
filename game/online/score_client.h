// The game's client of the score service: the score post with its
// acknowledgement, the three ranked lists and the avatar fetches, each a
// stepwise routine polled once per frame, so the game never waits on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/http/http.h"
#include "engine/prefs/preferences.h"
#include "engine/render/image.h"
#include "protocol/score_list.h"
#include "protocol/score_post.h"

namespace lw {

enum class ScoreList { world, country, multiplayer };

using ListDone = std::function<void(std::optional<std::vector<protocol::ScoreEntry>>)>;

// Lives on an object kept across scene loads: a post outlives the page that
// asked for it, so its answer is always read and the counters stay right.
class ScoreClient : public Behaviour {
public:
    // A list or avatar that has not arrived by then is taken as failed; posts
    // are never abandoned, since a committed post sent again would count the
    // race results twice.
    static constexpr double kListTimeoutSeconds = 60.0;
    static constexpr double kAvatarTimeoutSeconds = 20.0;
    static constexpr const char* kCountryKey = "CodeCountry";

    ScoreClient(HttpClient& http, DeviceIdentity device) : http_(http), device_(std::move(device)) {}

    // The client of the running game, or nullptr before it is built.
    static ScoreClient* Instance();
    void Awake() override;
    void OnDestroy() override;

    // Posts the player's best score and race counters; `done(acknowledged)`
    // runs once. Acknowledged at once, with nothing sent, for the "Null" id.
    void PostScore(std::function<void(bool)> done);
    // `done` gets the rows, or nullopt when the service gave no list.
    void GetList(ScoreList list, ListDone done);
    // `done` runs only when a picture arrived and decoded (already cropped).
    void LoadAvatar(const std::string& url, std::function<void(Image)> done);

    // The values a post would carry now, before clean-up.
    protocol::PostValues CurrentPostValues() const;

private:
    HttpClient& http_;
    DeviceIdentity device_;
};

// The stored country code ("" when absent or tampered with).
std::string StoredCountryCode();

}  // namespace lw
