// Score-service requests as routines: each checks its request once a frame
// and hands the answer over when it completes.
#include "game/online/score_client.h"

#include <memory>

#include "engine/core/log.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/core/save_load_data.h"
#include "game/online/avatar_image.h"

namespace lw {
namespace {

ScoreClient* instance = nullptr;

int Subtract(int count, std::int64_t reported) { return count > reported ? static_cast<int>(count - reported) : 0; }

}  // namespace

std::string StoredCountryCode() {
    if (!SaveLoadData::Store()) return "";
    return SaveLoadData::LoadData(ScoreClient::kCountryKey, true);
}

ScoreClient* ScoreClient::Instance() { return instance; }

void ScoreClient::Awake() {
    // The first one serves the game; more exist only in tests.
    if (!instance) instance = this;
}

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

void ScoreClient::PostScore(std::function<void(bool)> done) {
    const protocol::PostValues values = protocol::CleanPost(CurrentPostValues());
    if (!protocol::IsValidIdUser(values.idUser)) {
        // No id the service could key on: nothing to post, the pages go on.
        done(true);
        return;
    }
    HttpHandle request = http_.PostForm(Modules::linkPost, protocol::PostForm(values));
    StartRoutine([request, values, done = std::move(done)] {
        if (!request->done) return true;
        const bool acknowledged = request->error.empty() && protocol::IsAcknowledged(request->text);
        if (acknowledged) {
            // Races that ended while the post was on its way travel with the next one.
            Modules::winNow = Subtract(Modules::winNow, values.win);
            Modules::loseNow = Subtract(Modules::loseNow, values.lose);
            Modules::failNow = Subtract(Modules::failNow, values.fail);
        } else if (!request->error.empty()) {
            LogInfo("score post failed: " + request->error);
        }
        done(acknowledged);
        return false;
    });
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
    StartRoutine([request, done = std::move(done)] {
        if (!request->done) return true;
        if (!request->error.empty()) return false;
        if (std::optional<Image> picture = DecodeAvatar(request->bytes)) done(std::move(*picture));
        return false;
    });
}

}  // namespace lw
