// Score-service requests as routines: each checks its request once a frame
// and hands the answer over when it completes.
#include "game/online/score_client.h"

#include <algorithm>
#include <random>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/core/save_load_data.h"
#include "game/online/avatar_image.h"

namespace lw {
namespace {

// Talks to the score service without blocking a frame. Update steps the one post in flight and
// hands over decoded avatars, while list and avatar requests run as routines that end once their
// request is done. A post passes from PostScore through StartPost and Send, is watched by StepPost
// and ends in Settle, which takes the acknowledged races off the counters in Modules and starts
// the next waiting post. Callers reach the client through this pointer, which is null before Awake
// and after OnDestroy.
ScoreClient* instance = nullptr;

// Stops at zero: 5 counted and 3 reported leave 2, while a counter reset to 0 in the meantime
// stays 0 instead of going negative.
int Subtract(int count, std::int64_t reported) { return count > reported ? static_cast<int>(count - reported) : 0; }

}  // namespace

std::string NewPostKey() {
    std::random_device source;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bits = source();
        // Each 32-bit draw yields eight digits, lowest four bits first, so four draws make 32.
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

void ScoreClient::Update() {
    StepPost();
    decoder_.HandOver();
}

void ScoreClient::OnDestroy() {
    // Only the registered client clears the pointer; another one going away leaves the first in
    // service.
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

// All callers that arrive during a post share the single one that follows: three of them cause one
// more post, not three.
void ScoreClient::PostScore(std::function<void(bool)> settled) {
    if (posting_) {
        waiting_.push_back(std::move(settled));
        return;
    }
    StartPost({std::move(settled)});
}

void ScoreClient::StartPost(std::vector<std::function<void(bool)>> settled) {
    protocol::PostValues values = protocol::CleanPost(CurrentPostValues());
    if (!protocol::IsValidIdUser(values.idUser)) {
        // No id the service could key on: nothing to post, the pages go on.
        for (const auto& done : settled) done(true);
        return;
    }
    values.postKey = NewPostKey();
    post_.form = protocol::PostForm(values);
    // Moved only after the form has been built from them. Settle later subtracts these copied
    // counts rather than the live counters, which may have grown by then.
    post_.values = std::move(values);
    post_.settled = std::move(settled);
    post_.nextWaitSeconds = kFirstRetrySeconds;
    post_.attempts = 0;
    posting_ = true;
    Send();
}

void ScoreClient::Send() {
    post_.attempt = http_.PostForm(Modules::linkPost, post_.form);
    ++post_.attempts;
}

void ScoreClient::StepPost() {
    if (!posting_) return;
    // No attempt while posting means the post is waiting for its retry time. Unscaled time lets
    // that wait run on when game time is slowed or stopped.
    if (!post_.attempt) {
        if (GetWorld().GetClock().UnscaledTime() >= post_.retryAt) Send();
        return;
    }
    const HttpRequest& attempt = *post_.attempt;
    if (!attempt.done) return;
    // An answer without an error is not enough: a 200 whose text is no acknowledgement falls
    // through to the retry below.
    if (attempt.error.empty() && protocol::IsAcknowledged(attempt.text)) {
        Settle(true);
    } else if (attempt.status >= 400 && attempt.status < 500) {
        LogInfo("score post refused: HTTP " + std::to_string(attempt.status));
        Settle(false);
    } else {
        // Failed, unanswered or answered otherwise: perhaps applied, so the
        // same post again, whose key the service applies only once.
        if (!attempt.error.empty()) {
            failureLine_.assign("score post failed, sent again later: ").append(attempt.error);
            LogInfo(failureLine_);
        }
        post_.attempt = nullptr;
        post_.retryAt = GetWorld().GetClock().UnscaledTime() + post_.nextWaitSeconds;
        // The waits run 2, 4, 8, 16 and 32 seconds, then stay at 60, since the next doubling to 64
        // is capped.
        post_.nextWaitSeconds = std::min(post_.nextWaitSeconds * 2.0, kLongestRetrySeconds);
    }
}

void ScoreClient::Settle(bool acknowledged) {
    if (acknowledged) {
        // Races that ended while the post was on its way travel with the next one.
        Modules::winNow = Subtract(Modules::winNow, post_.values.win);
        Modules::loseNow = Subtract(Modules::loseNow, post_.values.lose);
        Modules::failNow = Subtract(Modules::failNow, post_.values.fail);
    }
    // Taken out first: the next post reuses the slot, and an answer may ask for another.
    const auto settled = std::move(post_.settled);
    post_.settled.clear();
    post_.attempt = nullptr;
    posting_ = false;
    // The waiting list is emptied as it is handed over, and its post starts before the callbacks
    // run. A callback that calls PostScore while that post is under way joins a fresh queue
    // instead of replacing the post.
    if (!waiting_.empty()) StartPost(std::exchange(waiting_, {}));
    for (const auto& done : settled) done(acknowledged);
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
    // Returning true asks for another call, false ends the routine. The lambda holds the request
    // and the callback itself, so both last until the answer is in. A failed request reaches done
    // as nullopt.
    StartRoutine([request, done = std::move(done)] {
        if (!request->done) return true;
        done(request->error.empty() ? protocol::ParseScoreList(request->text) : std::nullopt);
        return false;
    });
}

void ScoreClient::LoadAvatar(const std::string& url, std::function<void(Image)> done) {
    // A refused address ends here without calling done, so the caller must already be showing
    // something that can stay.
    if (!IsFetchableAvatar(url)) return;
    HttpHandle request = http_.GetBytes(url, kMaxAvatarBytes, kAvatarTimeoutSeconds);
    StartRoutine([this, request, done = std::move(done)] {
        if (!request->done) return true;
        // This only queues the bytes; done runs later, out of HandOver in Update. A failed
        // download is dropped without a call.
        if (request->error.empty()) decoder_.Add(request->bytes, done);
        return false;
    });
}

}  // namespace lw
