// Fills a score database with generated players for load tests:
//   laneway-score-seed (--db FILE | --pg CONNINFO) [--players N]
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/score/bench_players.h"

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
    lw::score::bench::SeedBenchPlayers(*store, players);
    std::printf("seeded %ld players\n", players);
    return 0;
}
