// Fresh storage for each test: a new SQLite file, or a new PostgreSQL schema.
#include "tests/score/backends.h"

#include <cstdlib>

#include "tests/score/pg_cluster.h"

namespace lw::score::testing {

// mkdtemp writes the chosen name over the X's, so the pattern must be a writable array. On failure
// the path stays empty, which SetUp checks.
TempFolder::TempFolder() {
    char pattern[] = "/tmp/laneway-score-XXXXXX";
    if (mkdtemp(pattern)) path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void BackendTest::SetUp() {
    ASSERT_FALSE(folder.Path().empty()) << "no temporary folder";
    if (GetParam() == Backend::Postgres) {
        if (!PostgresInstalled()) GTEST_SKIP() << "PostgreSQL 15 binaries not in /usr/lib/postgresql/15/bin";
        // Must be set before OpenAgain, which reads it.
        conninfo = FreshPostgresSchema();
    }
    store = OpenAgain();
}

std::unique_ptr<ScoreStore> BackendTest::OpenAgain() const {
    return GetParam() == Backend::Postgres ? OpenPostgresStore(conninfo) : OpenSqliteStore(folder.Path() / "score.db");
}

}  // namespace lw::score::testing
