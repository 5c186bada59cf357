// What the game thread pays for a write-through save: setting a value and
// handing the whole store (about the game's key count) to the writer.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/prefs/preferences.h"

namespace {

void BM_SetAndSave(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "laneway-bench-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    {
        lw::Preferences prefs(folder);
        const int keys = static_cast<int>(state.range(0));
        for (int i = 0; i < keys; ++i) prefs.SetString("SaveKey" + std::to_string(i), std::string(24, 'x'));
        int coins = 0;
        for (auto _ : state) {
            prefs.SetInt("SaveCoin", ++coins);
            prefs.SetString("SaveCoinmh", std::to_string(coins));
            prefs.Save();
        }
        prefs.WaitForWrites();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SetAndSave)->Arg(100)->Arg(400);

}  // namespace
