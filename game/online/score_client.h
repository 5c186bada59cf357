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
#include "game/online/avatar_decoder.h"
#include "protocol/score_list.h"
#include "protocol/score_post.h"

namespace lw {

enum class ScoreList { world, country, multiplayer };

using ListDone = std::function<void(std::optional<std::vector<protocol::ScoreEntry>>)>;

// Lives on an object kept across scene loads: a post outlives the page that
// asked for it, so its answer is always read and the counters stay right.
class ScoreClient : public Behaviour {
public:
    // A list or avatar that has not arrived by then is taken as failed. A
    // post has no time limit, only the HTTP client's stall rule: it is sent
    // again, with the same key, after each failure, waiting twice as long
    // each time up to the longest wait.
    static constexpr double kListTimeoutSeconds = 60.0;
    static constexpr double kAvatarTimeoutSeconds = 20.0;
    static constexpr double kFirstRetrySeconds = 2.0;
    static constexpr double kLongestRetrySeconds = 60.0;
    static constexpr const char* kCountryKey = "CodeCountry";

    ScoreClient(HttpClient& http, DeviceIdentity device) : http_(http), device_(std::move(device)) {}

    // The client of the running game, or nullptr before it is built.
    static ScoreClient* Instance();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Posts the player's best score and race counters; `settled(acknowledged)`
    // runs once, when the service acknowledged the post (true) or refused it
    // for good (false: a 4xx answer, never sent again); either way the lists
    // may be read. At once and acknowledged, with nothing sent, without a
    // device id the service could key on. One post is on its way at a time:
    // one asked for meanwhile follows it, with the counters the first left.
    void PostScore(std::function<void(bool)> settled);
    // `done` gets the rows, or nullopt when the service gave no list.
    void GetList(ScoreList list, ListDone done);
    // `done` runs only when a picture arrived and decoded (already cropped),
    // in a frame after its decoding on the worker.
    void LoadAvatar(const std::string& url, std::function<void(Image)> done);
    // Avatars downloaded and not yet handed over.
    bool DecodingAvatars() const { return decoder_.Busy(); }

    // How often the post on its way was sent so far (0 when none is).
    int PostAttempts() const { return posting_ ? post_.attempts : 0; }

    // The values a post would carry now, before clean-up.
    protocol::PostValues CurrentPostValues() const;

private:
    // The post on its way, kept whole until it settles: every attempt sends
    // the same form, so a retry builds nothing and a steady frame of an
    // offline game allocates nothing.
    struct Post {
        protocol::PostValues values;  // cleaned, with the key every attempt repeats
        FormFields form;
        std::vector<std::function<void(bool)>> settled;
        HttpHandle attempt;  // null while waiting to send again
        double retryAt = 0.0;
        double nextWaitSeconds = kFirstRetrySeconds;
        int attempts = 0;
    };

    void StartPost(std::vector<std::function<void(bool)>> settled);
    void Send();
    void StepPost();
    void Settle(bool acknowledged);

    HttpClient& http_;
    DeviceIdentity device_;
    AvatarDecoder decoder_;
    bool posting_ = false;
    Post post_;
    std::vector<std::function<void(bool)>> waiting_;  // asked for while posting
    std::string failureLine_;                         // reused by every retry's log line
};

// 32 random hexadecimal digits from the system's random source.
std::string NewPostKey();

// The stored country code ("" when absent or tampered with).
std::string StoredCountryCode();

}  // namespace lw
