// Score-service requests as routines: each checks its request once a frame
// and hands the answer over when it completes.
#include "game/online/score_client.h"

#include <algorithm>
#include <memory>
#include <random>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/core/save_load_data.h"
#include "game/online/avatar_image.h"

namespace lw {
namespace {

ScoreClient* instance = nullptr;

int Subtract(int count, std::int64_t reported) { return count > reported ? static_cast<int>(count - reported) : 0; }

}  // namespace

std::string NewPostKey() {
    std::random_device source;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bits = source();
        for (int shift = 0; shift < 32; shift += 4) key += kHex[(bits >> shift) & 0xf];
    }
    return key;
}

std::string StoredCountryCode() {
    if (!SaveLoadData::Store()) return "";
    return SaveLoadData::LoadData(ScoreClient::kCountryKey, true);
}

ScoreClient* ScoreClient::Instance() { return instance; }

void ScoreClient::Awake() {
    // The first one serves the game; more exist only in tests.
    if (!instance) instance = this;
}

void ScoreClient::Update() { decoder_.HandOver(); }

void ScoreClient::OnDestroy() {
    if (instance == this) instance = nullptr;
}

protocol::PostValues ScoreClient::CurrentPostValues() const {
    protocol::PostValues values;
    values.idUser = device_.id;
    values.secret = device_.secret;
    values.name = Modules::fbName;
    values.avatar = Modules::fbLinkAvatar.empty() ? "Null" : Modules::fbLinkAvatar;
    const std::string country = StoredCountryCode();
    values.country = country.empty() ? "Null" : country;
    values.score = RoundToInt(Modules::totalScore);
    values.win = Modules::winNow;
    values.lose = Modules::loseNow;
    values.fail = Modules::failNow;
    return values;
}

void ScoreClient::PostScore(std::function<void(bool)> settled) {
    if (posting_) {
        waiting_.push_back(std::move(settled));
        return;
    }
    StartPost({std::move(settled)});
}

void ScoreClient::StartPost(std::vector<std::function<void(bool)>> settled) {
    auto post = std::make_shared<Post>();
    post->values = protocol::CleanPost(CurrentPostValues());
    post->settled = std::move(settled);
    if (!protocol::IsValidIdUser(post->values.idUser)) {
        // No id the service could key on: nothing to post, the pages go on.
        for (const auto& done : post->settled) done(true);
        return;
    }
    post->values.postKey = NewPostKey();
    posting_ = true;
    Send(post, kFirstRetrySeconds);
}

void ScoreClient::Send(std::shared_ptr<const Post> post, double nextRetrySeconds) {
    HttpHandle request = http_.PostForm(Modules::linkPost, protocol::PostForm(post->values));
    StartRoutine([this, request, post, nextRetrySeconds] {
        if (!request->done) return true;
        if (request->error.empty() && protocol::IsAcknowledged(request->text)) {
            Settle(*post, true);
        } else if (request->status >= 400 && request->status < 500) {
            LogInfo("score post refused: HTTP " + std::to_string(request->status));
            Settle(*post, false);
        } else {
            // Failed, unanswered or answered otherwise: perhaps applied, so the
            // same post again, whose key the service applies only once.
            if (!request->error.empty()) LogInfo("score post failed, sent again later: " + request->error);
            RetryLater(post, nextRetrySeconds);
        }
        return false;
    });
}

void ScoreClient::RetryLater(std::shared_ptr<const Post> post, double waitSeconds) {
    const double due = GetWorld().GetClock().UnscaledTime() + waitSeconds;
    StartRoutine([this, post, due, waitSeconds] {
        if (GetWorld().GetClock().UnscaledTime() < due) return true;
        Send(post, std::min(waitSeconds * 2.0, kLongestRetrySeconds));
        return false;
    });
}

void ScoreClient::Settle(const Post& post, bool acknowledged) {
    if (acknowledged) {
        // Races that ended while the post was on its way travel with the next one.
        Modules::winNow = Subtract(Modules::winNow, post.values.win);
        Modules::loseNow = Subtract(Modules::loseNow, post.values.lose);
        Modules::failNow = Subtract(Modules::failNow, post.values.fail);
    }
    posting_ = false;
    if (!waiting_.empty()) StartPost(std::exchange(waiting_, {}));
    for (const auto& settled : post.settled) settled(acknowledged);
}

void ScoreClient::GetList(ScoreList list, ListDone done) {
    FormFields fields;
    std::string url;
    switch (list) {
        case ScoreList::world:
            fields = protocol::WorldListForm();
            url = Modules::linkGet;
            break;
        case ScoreList::country:
            fields = protocol::CountryListForm(StoredCountryCode());
            url = Modules::linkGetCountry;
            break;
        case ScoreList::multiplayer:
            fields = protocol::MultiplayerListForm();
            url = Modules::linkGetDataMultiplayer;
            break;
    }
    HttpHandle request = http_.PostForm(url, fields, kListTimeoutSeconds);
    StartRoutine([request, done = std::move(done)] {
        if (!request->done) return true;
        done(request->error.empty() ? protocol::ParseScoreList(request->text) : std::nullopt);
        return false;
    });
}

void ScoreClient::LoadAvatar(const std::string& url, std::function<void(Image)> done) {
    if (!IsFetchableAvatar(url)) return;
    HttpHandle request = http_.GetBytes(url, kMaxAvatarBytes, kAvatarTimeoutSeconds);
    StartRoutine([this, request, done = std::move(done)] {
        if (!request->done) return true;
        if (request->error.empty()) decoder_.Add(request->bytes, done);
        return false;
    });
}

}  // namespace lw
