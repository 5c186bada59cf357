// Throw-away PostgreSQL clusters for tests and benchmarks: made with Debian's
// postgresql 15 binaries in a temporary folder, reached over a unix socket
// there, and stopped and removed when the process ends.
#pragma once

#include <string>

namespace lw::score::testing {

// Whether Debian's postgresql 15 binaries are installed; tests skip without.
bool PostgresInstalled();

// A connection string to an empty schema of the process's cluster, which is
// started on first use. Throws std::runtime_error when it cannot start.
std::string FreshPostgresSchema();

// A connection string to a second cluster of the process that syncs its
// commits to disk, for load tests; started on first use.
std::string DurablePostgres();

}  // namespace lw::score::testing
