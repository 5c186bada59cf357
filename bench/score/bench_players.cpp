/*
 * Fills a score store with numbered players through the store's own batch call, drawing country,
 * score and wins from one fixed-seed generator.
 */
#include "bench/score/bench_players.h"

#include <random>
#include <string>
#include <vector>

namespace lw::score::bench {

void SeedBenchPlayers(ScoreStore& store, long players) {
    const char* countries[] = {"VN", "CN", "US", "FR", "DE", "JP", "KR", "BR", "IN", "GB"};
    std::mt19937 random(7);
    std::vector<ScorePost> batch;
    for (long i = 0; i < players; ++i) {
        ScorePost post;
        post.idUser = "bench" + std::to_string(i);
        post.name = "Player " + std::to_string(i);
        post.avatar = "http://avatars.example/" + std::to_string(i) + ".png";
        post.country = countries[random() % 10];
        post.score = static_cast<std::uint32_t>(random() % 5000000);
        post.win = static_cast<std::uint32_t>(random() % 50);
        batch.push_back(std::move(post));
        // Posts go in by 5000, and the last player flushes the rest: 12000 players make batches of
        // 5000, 5000 and 2000.
        if (batch.size() == 5000 || i + 1 == players) {
            store.ApplyPosts(batch);
            batch.clear();
        }
    }
}

}  // namespace lw::score::bench
