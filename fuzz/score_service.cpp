// The score service's request handling, below HTTP, on a store held in
// memory. The input is a run of requests split at NUL bytes, each the
// script's path, a space and the form body. Every request is answered exactly
// once; only a stored post answers "Done"; a list answer is always rows of
// exactly three ";"-separated fields, at most as many as asked for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/score/score_service.h"

namespace {

using namespace lw::score;

// Feeds a run of requests to a ScoreService and aborts when a reply breaks the rules for its path.
// The entry point cuts the input into requests and waits for each reply before sending the next,
// while one store lives through the whole input, so an earlier post can shape a later list. Two
// helpers judge list replies: one checks the shape and counts the rows, the other reads the asked
// limit from the raw body, independently of the service's own parsing.
class MemoryStore : public ScoreStore {
public:
    std::vector<PostOutcome> ApplyPosts(const std::vector<ScorePost>& posts) override {
        std::lock_guard lock(mutex_);
        std::vector<PostOutcome> outcomes;
        for (const ScorePost& post : posts) {
            auto [it, fresh] = rows_.try_emplace(post.idUser, post);
            ScorePost& row = it->second;
            // A row that has a secret takes a post only with the same one; a row with an empty
            // secret takes any post and adopts its secret below. A refusal is pushed too, so
            // outcomes match posts by index.
            if (!fresh && row.secretHash != post.secretHash && !row.secretHash.empty()) {
                outcomes.push_back(PostOutcome::Refused);
                continue;
            }
            // A fresh row already is the post, so merging would count its wins twice. Otherwise
            // score 50 and win 2, given a post of 40 and 3, become 50 and 5.
            if (!fresh) {
                row.name = post.name;
                row.avatar = post.avatar;
                row.country = post.country;
                row.score = std::max(row.score, post.score);
                row.win += post.win;
                row.secretHash = post.secretHash;
            }
            outcomes.push_back(PostOutcome::Stored);
        }
        return outcomes;
    }

    std::vector<ScoreRow> Ranked(ListKind kind, std::string_view country, int limit) override {
        std::lock_guard lock(mutex_);
        std::vector<ScoreRow> rows;
        for (const auto& [id, post] : rows_) {
            if (kind == ListKind::Country && post.country != country) continue;
            rows.push_back({post.name, post.avatar, kind == ListKind::Multiplayer ? post.win : post.score});
        }
        std::sort(rows.begin(), rows.end(), [](const ScoreRow& a, const ScoreRow& b) { return a.value > b.value; });
        if (rows.size() > static_cast<std::size_t>(limit)) rows.resize(static_cast<std::size_t>(limit));
        return rows;
    }

private:
    std::mutex mutex_;
    std::map<std::string, ScorePost, std::less<>> rows_;
};

constexpr const char* kOffers = R"({"missionKinds": 3, "challengeLetters": "ABCNRU",
    "missions": [{"kind": 2, "count": 10, "rewardKind": 0, "reward": 500}],
    "challenges": [{"word": "RUN", "rewardKind": 1, "min": 4, "max": 9}]})";

// Rows "name;avatar;value" split at LF; false when one has another shape.
bool IsList(std::string_view body, std::size_t* rows) {
    *rows = 0;
    if (body == "null" || body.empty()) return true;
    // With "a;b;5\nc;d;4", 11 bytes long, the rows end at 5 and 11, start becomes 12 and the count
    // is 2. A trailing LF leaves an empty last row, which fails for want of separators.
    for (std::size_t start = 0; start <= body.size(); ++*rows) {
        const std::size_t end = std::min(body.find('\n', start), body.size());
        const std::string_view row = body.substr(start, end - start);
        if (std::count(row.begin(), row.end(), ';') != 2) return false;
        start = end + 1;
    }
    return true;
}

std::size_t AskedLimit(std::string_view body) {
    const std::size_t at = body.find("limit=");
    if (at == std::string_view::npos) return 30;
    std::size_t limit = 0;
    // Stopping at 1000 keeps a long run of digits from overflowing: "limit=99999" gives 9999. Zero
    // or no digits gives 1 below.
    for (std::size_t i = at + 6; i < body.size() && body[i] >= '0' && body[i] <= '9' && limit < 1000; ++i)
        limit = limit * 10 + static_cast<std::size_t>(body[i] - '0');
    return std::max<std::size_t>(limit, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const Offers offers = Offers::Parse(kOffers);
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    MemoryStore store;
    ScoreService service(store, offers, ServiceSettings{}, [] { return std::int64_t{20000}; });
    for (std::size_t start = 0; start <= data.size();) {
        const std::size_t end = std::min(data.find('\0', start), data.size());
        const std::string_view request = data.substr(start, end - start);
        start = end + 1;
        const std::size_t space = std::min(request.find(' '), request.size());
        const std::string_view path = request.substr(0, space);
        // Without a space, the clamp puts the start at the end of the request, so the body is
        // empty rather than substr throwing.
        const std::string_view body = request.substr(std::min(space + 1, request.size()));

        std::promise<Reply> answered;
        int calls = 0;
        service.Handle(path, body, [&](Reply reply) {
            if (++calls > 1) std::abort();
            answered.set_value(std::move(reply));
        });
        const Reply reply = answered.get_future().get();
        const bool post = path == "/PostScoreKQ.php";
        // Compares two truths, so it catches "Done" on anything but a post answered 200, and also
        // such a post answered with other text.
        if ((reply.body == "Done") != (post && reply.status == 200)) std::abort();
        const bool list = path == "/GetScoreKQ.php" || path == "/GetScoreCountryKQ.php" || path == "/GetDataMultiplayerKQ.php";
        std::size_t rows = 0;
        if (list && reply.status == 200 && (!IsList(reply.body, &rows) || rows > AskedLimit(body))) std::abort();
    }
    service.Stop();
    return 0;
}
