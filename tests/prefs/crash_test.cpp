// Kills a saving process at arbitrary moments and checks that the file on
// disk is always one whole state, never a torn or mixed one.
#include <chrono>
#include <csignal>
#include <iterator>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/prefs/preferences.h"
#include "tests/prefs/temp_folder.h"

namespace lw {
namespace {

constexpr int kKeys = 8;

// State n: every value carries n, each with its check copy under key+"mh",
// plus a large value so that kills often land in the middle of a write.
std::map<std::string, std::string> ExpectedState(int n) {
    std::map<std::string, std::string> state;
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = "Save" + std::to_string(k);
        state[key] = std::to_string(n);
        state[key + "mh"] = "check-" + std::to_string(n);
    }
    state["Padding"] = std::string(32 * 1024, static_cast<char>('a' + n % 26));
    state["Paddingmh"] = "check-" + std::to_string(n);
    return state;
}

void Apply(Preferences& prefs, int n) {
    for (const auto& [key, value] : ExpectedState(n)) prefs.SetString(key, value);
}

// Each round's states start at round * kStatesPerRound + 1, so the state
// on disk tells which round wrote it.
constexpr int kStatesPerRound = 1000000;

// Tells the parent through `ready` once loading is over and saving starts,
// so the kill schedule covers the writes whatever the build's speed.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int round, int ready) {
    Preferences prefs(folder);
    const char byte = 1;
    (void)!::write(ready, &byte, 1);
    for (int n = round * kStatesPerRound + 1;; ++n) {
        Apply(prefs, n);
        prefs.Save();
    }
}

// Returns the state number the file holds, or -1 with a failure recorded.
int StateOnDisk(const std::filesystem::path& file) {
    const auto doc = nlohmann::json::parse(test::ReadFile(file), nullptr, false);
    if (!doc.is_object()) {
        ADD_FAILURE() << "file does not parse as an object";
        return -1;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            ADD_FAILURE() << key << " is not a string";
            return -1;
        }
        values[key] = value.get<std::string>();
    }
    const int n = std::atoi(values["Save0"].c_str());
    EXPECT_EQ(values, ExpectedState(n)) << "file is not one complete state";
    return n;
}

TEST(PreferencesCrashTest, KilledWriterLeavesOldOrNewCompleteState) {
    test::TempFolder folder;
    const auto file = folder.Path() / "preferences.json";
    // The time of one whole save sets the kill window, so that kills land
    // before, during and after writes in fast and in sanitizer builds alike.
    std::chrono::microseconds saveTime;
    {
        Preferences prefs(folder.Path());
        Apply(prefs, 0);
        const auto start = std::chrono::steady_clock::now();
        prefs.Save();
        prefs.WaitForWrites();
        saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }

    std::mt19937 rng(20240611);  // fixed seed: the same kill schedule every run
    std::uniform_int_distribution<long> delayMicros(0, 4 * saveTime.count() + 100);
    int roundsThatReplaced = 0;
    int roundsKilledMidWrite = 0;
    for (int round = 1; round <= 250; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(folder.Path(), round, ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "child died before saving";
        ::close(ready[0]);
        ::close(ready[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        const int n = StateOnDisk(file);
        ASSERT_GE(n, 0) << "round " << round;
        if (HasFailure()) FAIL() << "round " << round;
        if (n > round * kStatesPerRound) ++roundsThatReplaced;
        if (std::distance(std::filesystem::directory_iterator(folder.Path()), {}) > 1) ++roundsKilledMidWrite;
    }
    // Guards the schedule itself: kills must land both around and after writes.
    EXPECT_GT(roundsThatReplaced, 0);
    RecordProperty("rounds_that_replaced", roundsThatReplaced);
    RecordProperty("rounds_killed_mid_write", roundsKilledMidWrite);

    // The next start sweeps away temp files of killed writers.
    Preferences prefs(folder.Path());
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename(), "preferences.json") << "left behind: " << entry.path();
    }
}

}  // namespace
}  // namespace lw
