// The two storage backends as a test parameter, so that every storage and
// server test runs against both on fresh, empty storage.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/score/score_store.h"

namespace lw::score::testing {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// A temporary folder removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Fixture base: SetUp skips Postgres runs when PostgreSQL is not installed,
// else opens `store` on empty storage. `OpenAgain` reaches the same storage
// as a second server process would.
class BackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    std::unique_ptr<ScoreStore> OpenAgain() const;

    TempFolder folder;
    std::string conninfo;
    std::unique_ptr<ScoreStore> store;
};

}  // namespace lw::score::testing
