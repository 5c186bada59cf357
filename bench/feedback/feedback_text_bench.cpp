// Laying out the texts the HUD feedback changes while a run plays (the
// countdown, point effects, reward amounts, banners, pause captions) in four
// languages once they have been seen: time per frame and heap allocations.
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/text/text_layout.h"
#include "tests/support/counting_new.h"

namespace {

struct Line {
    std::string text;
    std::string language;
    int size;
};

std::vector<Line> FeedbackLines() {
    std::vector<Line> lines;
    // These eight are added once, in EN only; with six captions in each of four languages the list
    // holds 32 texts.
    for (const char* n : {"3", "2", "1", "+25", "+150", "x100", "x2000", "1250"}) lines.push_back({n, "EN", 40});
    for (const char* language : {"EN", "SA", "JP", "VN"}) {
        std::ifstream in(std::string(LANEWAY_CONTENT_DIR) + "/language/" + language + ".json");
        const auto texts = nlohmann::json::parse(in);
        // A missing file or key throws here, so the benchmark can't quietly measure fewer texts.
        for (const char* key : {"playBonus", "playRoad", "playYouWin", "playStartIn", "playGoHome", "playSetting"})
            lines.push_back({texts.at(key).get<std::string>(), language, 32});
    }
    return lines;
}

void BM_FeedbackTextsSeenBefore(benchmark::State& state) {
    lw::FontLibrary fonts;
    lw::TextSystem text(fonts);
    const std::vector<Line> lines = FeedbackLines();
    // Styles run parallel to lines by index. They are built once, so font lookup stays out of both
    // the timing and the allocation count.
    std::vector<lw::TextStyle> styles;
    for (const Line& line : lines) {
        lw::TextStyle style;
        style.font = fonts.LanguageFont(line.language, lw::FontRole::A);
        style.pixelSize = line.size;
        style.boxWidth = 420;
        style.hAlign = lw::HAlign::Center;
        styles.push_back(style);
    }
    // The same layout objects are passed in every frame, so any storage they keep can be reused.
    std::vector<lw::TextLayout> layouts(lines.size());
    auto frame = [&] {
        for (std::size_t i = 0; i < lines.size(); ++i) text.Layout(lines[i].text, styles[i], layouts[i]);
    };
    // Every text is laid out once before counting starts; otherwise first-time work would show up
    // as a per-frame cost.
    frame();
    constexpr int kCountedFrames = 100;
    // Allocations are counted over a fixed 100 frames outside the timed loop, which keeps the
    // benchmark library's own allocations out of the figure. 50 allocations in total would report
    // 0.5 per frame.
    const long before = lw::test::HeapAllocations();
    for (int i = 0; i < kCountedFrames; ++i) frame();
    const long counted = lw::test::HeapAllocations() - before;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(layouts.data());
    }
    state.counters["texts"] = static_cast<double>(lines.size());
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / kCountedFrames;
}
BENCHMARK(BM_FeedbackTextsSeenBefore);

}  // namespace
