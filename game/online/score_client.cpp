// Score-service requests as routines: each checks its request once a frame
// and hands the answer over when it completes.
#include "game/online/score_client.h"

#include <memory>

#include "engine/base/log.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/avatar_image.h"

namespace lw {
namespace {

ScoreClient* instance = nullptr;

int Subtract(int count, int reported) { return count > reported ? count - reported : 0; }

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

ScorePostValues ScoreClient::CurrentPostValues() const {
    ScorePostValues values;
    values.idUser = device_.id;
    values.secret = device_.secret;
    values.name = Modules::fbName;
    values.avatar = Modules::fbLinkAvatar.empty() ? "Null" : Modules::fbLinkAvatar;
    const std::string country = StoredCountryCode();
    values.country = country.empty() ? "Null" : country;
    values.bestScore = Modules::totalScore;
    values.win = Modules::winNow;
    values.lose = Modules::loseNow;
    values.fail = Modules::failNow;
    return values;
}

void ScoreClient::PostScore(std::function<void(bool)> done) {
    const ScorePostValues values = CurrentPostValues();
    if (!IsPostableIdUser(values.idUser)) {
        // No id the service could key on: nothing to post, the pages go on.
        done(true);
        return;
    }
    const ScorePostForm form = BuildPostForm(values);
    HttpHandle request = http_.PostForm(Modules::linkPost, form.fields);
    StartRoutine([request, form, done = std::move(done)] {
        if (!request->done) return true;
        const bool acknowledged = request->error.empty() && IsAcknowledged(request->text);
        if (acknowledged) {
            // Races that ended while the post was on its way travel with the next one.
            Modules::winNow = Subtract(Modules::winNow, form.win);
            Modules::loseNow = Subtract(Modules::loseNow, form.lose);
            Modules::failNow = Subtract(Modules::failNow, form.fail);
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
            fields = BuildWorldListForm();
            url = Modules::linkGet;
            break;
        case ScoreList::country:
            fields = BuildCountryListForm(StoredCountryCode());
            url = Modules::linkGetCountry;
            break;
        case ScoreList::multiplayer:
            fields = BuildMultiplayerListForm();
            url = Modules::linkGetDataMultiplayer;
            break;
    }
    HttpHandle request = http_.PostForm(url, fields, kListTimeoutSeconds);
    StartRoutine([request, done = std::move(done)] {
        if (!request->done) return true;
        done(request->error.empty() ? ParseScoreList(request->text) : std::nullopt);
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
