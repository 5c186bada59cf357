// Starts one cluster per test process. initdb refuses to run as root, so a
// root run hands the folder to the "postgres" system user and runs as it.
#include "tests/score/pg_cluster.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>
#include <stdexcept>

namespace lw::score::testing {
namespace {

// Gives tests a private PostgreSQL server, driven through the initdb and pg_ctl programs in this
// folder. A Cluster sets up and starts a server in its constructor and stops and deletes it in its
// destructor. The two public functions each hold one in a function-level static, so the first call
// pays for the start and process exit cleans up.
const std::filesystem::path kBin = "/usr/lib/postgresql/15/bin";

class Cluster {
public:
    explicit Cluster(bool durable) {
        char pattern[] = "/tmp/laneway-pg-XXXXXX";
        // mkdtemp writes the chosen name over the X letters, so the pattern must be a writable
        // array.
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        std::string as;
        if (geteuid() == 0) {
            if (std::system(("chown postgres " + folder_.string()).c_str()) != 0) {
                throw std::runtime_error("cannot hand " + folder_.string() + " to the postgres user");
            }
            as = "runuser -u postgres -- ";
        }
        run_ = as;
        Run("initdb -D " + (folder_ / "data").string() + " -A trust -U laneway -N", "initdb");
        // The socket lives in the cluster's own folder and TCP is off, so parallel runs cannot
        // clash over a port. The -w option waits until the server accepts connections.
        Run("pg_ctl -D " + (folder_ / "data").string() + " -l " + (folder_ / "log").string() + " -w -o \"-k " +
                folder_.string() + " -c listen_addresses=" + (durable ? "" : " -c fsync=off") + "\" start",
            "pg_ctl start");
        started_ = true;
    }

    ~Cluster() {
        if (started_) {
            // An immediate stop skips the orderly shutdown, which costs nothing as the data is
            // deleted next.
            std::system((run_ + (kBin / "pg_ctl").string() + " -D " + (folder_ / "data").string() +
                         " -m immediate -w stop >/dev/null 2>&1")
                            .c_str());
        }
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which matters in a destructor.
        std::filesystem::remove_all(folder_, ec);
    }

    // A host that starts with a slash is read by libpq as a socket folder.
    std::string Conninfo() const { return "host=" + folder_.string() + " user=laneway dbname=postgres"; }

private:
    void Run(const std::string& command, const char* what) {
        // The command starts with the program's name, so joining it to kBin gives the full path
        // with its arguments.
        const std::string line = run_ + (kBin / command).string() + " >>" + (folder_ / "setup.log").string() + " 2>&1";
        if (std::system(line.c_str()) != 0) {
            // A throw from the constructor skips the destructor, so the folder and the log named
            // here remain to be read.
            throw std::runtime_error(std::string(what) + " failed, see " + (folder_ / "setup.log").string());
        }
    }

    std::filesystem::path folder_;
    std::string run_;
    bool started_ = false;
};

}  // namespace

bool PostgresInstalled() {
    return std::filesystem::exists(kBin / "initdb") && std::filesystem::exists(kBin / "pg_ctl");
}

std::string FreshPostgresSchema() {
    static Cluster cluster(false);
    // Numbers the schemas t1, t2 and so on, so tests share one server without seeing each other's
    // tables.
    static int schemas = 0;
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    const std::string schema = "t" + std::to_string(++schemas);
#pragma GCC diagnostic pop
    pqxx::connection admin(cluster.Conninfo());
    // Outside a transaction the statement takes effect at once, without a commit.
    pqxx::nontransaction(admin).exec0("CREATE SCHEMA " + schema);
    // The search path makes unqualified table names resolve to the new schema on each connection
    // that uses this string.
    return cluster.Conninfo() + " options='-c search_path=" + schema + "'";
}

std::string DurablePostgres() {
    // A separate server that keeps fsync on, unlike the shared one above.
    static Cluster cluster(true);
    return cluster.Conninfo();
}

}  // namespace lw::score::testing
