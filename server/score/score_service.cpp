// Request handling for the score and offer scripts. Every refusal answers a
// body other than "Done", so the game keeps its counters for the next post.
#include "server/score/score_service.h"

#include <cstdio>
#include <stdexcept>

#include "protocol/score_list.h"
#include "server/score/leaderboard_page.h"
#include "server/score/sha256.h"

namespace lw::score {
namespace {

// Turns a path and a form body into a reply, by matching the script name left after the base
// folder. Lists and the leaderboard page read through cache_, while offers are picked by day
// number without touching the store. Posts are checked here, then queued on batcher_, whose
// callback sends the reply later from another thread. The batcher is also given a hook that
// invalidates cache_, which ties the write path to the read path.
Reply BadRequest() { return {400, "Bad request"}; }

// Only the secret's digest is kept.
ScorePost ToStored(const protocol::PostValues& values) {
    ScorePost post;
    post.idUser = values.idUser;
    post.name = values.name;
    post.avatar = values.avatar;
    post.country = values.country;
    post.score = static_cast<std::uint32_t>(values.score);
    post.win = static_cast<std::uint32_t>(values.win);
    post.lose = static_cast<std::uint32_t>(values.lose);
    post.fail = static_cast<std::uint32_t>(values.fail);
    // A missing secret must leave the hash empty: hashing the empty string would give a real
    // digest, and the store would bind the id to it.
    if (!values.secret.empty()) post.secretHash = Sha256Hex(values.secret);
    post.postKey = values.postKey;
    return post;
}

}  // namespace

// The initialisers read settings_ rather than the moved-from parameter, which works because
// settings_ is declared first. batcher_ is declared after cache_, so the cache its hook uses is
// built before it and destroyed after it.
ScoreService::ScoreService(ScoreStore& store, Offers offers, ServiceSettings settings,
                           std::function<std::int64_t()> today)
    : settings_(std::move(settings)), offers_(std::move(offers)), today_(std::move(today)),
      cache_(store, settings_.cacheAge), batcher_(store, settings_.maxBatch, [this] { cache_.Invalidate(); }) {
    settings_.base = NormaliseBase(settings_.base);
}

void ScoreService::Handle(std::string_view path, std::string_view body, const std::function<void(Reply)>& reply) {
    if (!path.starts_with(settings_.base)) return reply({404, "Not found"});
    const std::string_view script = path.substr(settings_.base.size());
    // A malformed body is refused only once a script has matched, so an unknown script gets 404
    // whatever its body holds.
    const auto form = ParseForm(body);
    if (script == protocol::kPostScript) return form ? HandlePost(*form, reply) : reply(BadRequest());
    ListKind kind = ListKind::World;
    if (script == protocol::kWorldScript) {
        kind = ListKind::World;
    } else if (script == protocol::kCountryScript) {
        kind = ListKind::Country;
    } else if (script == protocol::kMultiplayerScript) {
        kind = ListKind::Multiplayer;
    } else if (script == protocol::kMissionsScript) {
        return reply(form ? HandleOffer(*form, protocol::kMissionsTable, true) : BadRequest());
    } else if (script == protocol::kChallengeScript) {
        return reply(form ? HandleOffer(*form, protocol::kChallengeTable, false) : BadRequest());
    } else {
        return reply({404, "Not found"});
    }
    reply(form ? HandleList(*form, kind) : BadRequest());
}

// The base ends in a slash, so with base "/scores/" the path "/scores/" gives the empty page name
// and serves HTML, while "/scores" is answered 404.
Reply ScoreService::HandleGet(std::string_view path, const Form& arguments, std::string_view acceptLanguage) {
    if (!path.starts_with(settings_.base)) return {404, "Not found"};
    const std::string_view page = path.substr(settings_.base.size());
    const bool json = page == "leaderboard.json";
    if (!json && page != "" && page != "leaderboard") return {404, "Not found"};
    const LeaderboardQuery query = ReadLeaderboardQuery(arguments, acceptLanguage);
    try {
        const LeaderboardLists lists = ReadLeaderboardLists(cache_, query.country);
        if (json) return {200, RenderLeaderboardJson(lists), "application/json"};
        return {200, RenderLeaderboardHtml(lists, query), "text/html; charset=utf-8"};
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "laneway-score: list query failed: %s\n", e.what());
        return {500, "Error"};
    }
}

void ScoreService::Stop() { batcher_.Stop(); }

void ScoreService::HandlePost(const Form& form, const std::function<void(Reply)>& reply) {
    const auto post = protocol::ReadPost(form, settings_.limits);
    if (!post) return reply(BadRequest());
    // The callback outlives this call, so it captures reply by value; the form is not needed any
    // more, as ToStored has built a post of its own.
    const bool queued = batcher_.Submit(ToStored(*post), [reply](std::optional<PostOutcome> outcome) {
        if (!outcome) return reply({500, "Error"});
        if (*outcome == PostOutcome::Refused) return reply({403, "Refused"});
        // Stored, or stored before under the same key: either way the post counts once.
        reply({200, std::string(protocol::kAcknowledgement)});
    });
    // Replying here keeps to a single reply only if Submit never runs the callback after returning
    // false.
    if (!queued) reply({503, "Stopping"});
}

// A country query for the no-country value returns the empty-list body before reaching the cache,
// so it costs neither a query nor an entry. A store failure becomes a 500 and leaves nothing
// cached.
Reply ScoreService::HandleList(const Form& form, ListKind kind) {
    const auto query = protocol::ReadListQuery(form, kind == ListKind::Country);
    if (!query) return BadRequest();
    // "Null" is a player without a country, not a country of its own.
    if (kind == ListKind::Country && query->country == protocol::kNoValue) return {200, std::string(protocol::kNoList)};
    try {
        return {200, cache_.Answer(kind, query->country, query->limit)};
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "laneway-score: list query failed: %s\n", e.what());
        return {500, "Error"};
    }
}

Reply ScoreService::HandleOffer(const Form& form, std::string_view table, bool missions) const {
    const auto it = form.find(protocol::field::table);
    if (it == form.end() || it->second != table) return BadRequest();
    // Read per request, so the offers change with the day number while the service runs.
    const std::int64_t day = today_();
    return {200, missions ? offers_.MissionRecord(day) : offers_.ChallengeRecord(day)};
}

std::string NormaliseBase(std::string_view base) {
    std::string out(base);
    // This step leaves at least one character, which makes back() below valid: "" becomes "/" and
    // gets no second slash, while "scores" ends up as "/scores/".
    if (out.empty() || out.front() != '/') out.insert(out.begin(), '/');
    if (out.back() != '/') out += '/';
    return out;
}

}  // namespace lw::score
