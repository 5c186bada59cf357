// The generated players the load tools seed a score database with: the same
// seeded names, countries, scores and wins for every tool and run.
#pragma once

#include "server/score/score_store.h"

namespace lw::score::bench {

void SeedBenchPlayers(ScoreStore& store, long players);

}  // namespace lw::score::bench
