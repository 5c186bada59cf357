// Fills a score database with generated players for load tests:
//   laneway-score-seed (--db FILE | --pg CONNINFO) [--players N]
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "server/score/score_store.h"

int main(int argc, char** argv) {
    using namespace lw::score;
    std::string db, pg;
    long players = 100000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--db")) db = argv[i + 1];
        if (!std::strcmp(argv[i], "--pg")) pg = argv[i + 1];
        if (!std::strcmp(argv[i], "--players")) players = std::atol(argv[i + 1]);
    }
    if (db.empty() == pg.empty()) {
        std::fprintf(stderr, "usage: %s (--db FILE | --pg CONNINFO) [--players N]\n", argv[0]);
        return 2;
    }
    const auto store = pg.empty() ? OpenSqliteStore(db) : OpenPostgresStore(pg);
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
        if (batch.size() == 5000 || i + 1 == players) {
            store->ApplyPosts(batch);
            batch.clear();
        }
    }
    std::printf("seeded %ld players\n", players);
    return 0;
}
