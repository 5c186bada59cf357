// What the six scripts answer, apart from HTTP itself: checks the form, reads
// ranked lists through the cache and hands posts to the batcher.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/score_post.h"
#include "server/score/form.h"
#include "server/score/offers.h"
#include "server/score/post_batcher.h"
#include "server/score/ranked_cache.h"
#include "server/score/score_store.h"

namespace lw::score {

struct Reply {
    unsigned status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

struct ServiceSettings {
    std::string base = "/";  // the scripts' folder in the URL path
    protocol::PostLimits limits;
    std::chrono::milliseconds cacheAge{1000};
    std::size_t maxBatch = 2048;
};

class ScoreService {
public:
    // `today` gives the day number whose offers are served.
    ScoreService(ScoreStore& store, Offers offers, ServiceSettings settings, std::function<std::int64_t()> today);

    // Answers a form POST of `body` to `path`. `reply` runs exactly once: at
    // once, or for posts on the batcher's thread after the commit.
    void Handle(std::string_view path, std::string_view body, const std::function<void(Reply)>& reply);

    // Answers a GET of the leaderboard page ("", "leaderboard") or its JSON
    // ("leaderboard.json") under the base folder, with the page's arguments.
    Reply HandleGet(std::string_view path, const Form& arguments, std::string_view acceptLanguage);

    // Commits the queued posts; later posts are answered 503 at once.
    void Stop();

private:
    void HandlePost(const Form& form, const std::function<void(Reply)>& reply);
    Reply HandleList(const Form& form, ListKind kind);
    Reply HandleOffer(const Form& form, std::string_view table, bool missions) const;

    ServiceSettings settings_;
    Offers offers_;
    std::function<std::int64_t()> today_;
    RankedCache cache_;
    PostBatcher batcher_;
};

// Normalises a base folder to start and end with "/".
std::string NormaliseBase(std::string_view base);

}  // namespace lw::score
