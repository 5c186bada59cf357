// Writes a run as a script while it is played: the seed, the first scene,
// the progress it starts from, each frame's time step and every input at the frame the game saw it, so
// that `--headless --script FILE` plays the same run again.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace lw {

// A touch as the game saw it in one frame, in the 480x800 reference space.
struct RecordedTouch {
    int id = 0;
    std::string phase;  // "down", "move" or "up"
    float x = 0, y = 0;
    std::string clicked;  // up only: the button the release clicked, when a click by name repeats it
};

// One frame's input, as script words.
struct RecordedFrame {
    double seconds = 0;                 // the frame's time step
    std::vector<std::string> commands;  // "unfocus", "back", "gesture left", … in the order they act
    std::vector<RecordedTouch> touches;
};

class RunRecorder {
public:
    // `startProgress` is the store the run starts from as one line of JSON
    // (empty: none recorded). Throws std::runtime_error when `file` cannot be written.
    RunRecorder(const std::filesystem::path& file, std::uint64_t seed, const std::string& startScene,
                const std::string& startProgress = "");
    // Writes what is still held back, so an unfinished touch is not lost.
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void Frame(const RecordedFrame& frame);

private:
    struct OpenTouch {
        long began = 0;
        std::vector<std::pair<long, RecordedTouch>> steps;
    };

    // A finished touch as a click, a tap, a swipe or its raw steps.
    void Close(const OpenTouch& touch, long upFrame, const std::string& clicked);
    // Writes every frame before `boundary`, whose commands are all known.
    void WriteUpTo(long boundary);
    void Line(const std::string& text);

    std::ofstream out_;
    std::multimap<long, std::string> ready_;  // frame -> command before it, in arrival order
    std::map<int, OpenTouch> open_;
    std::deque<double> seconds_;  // steps of the frames not written yet
    long frame_ = 0;
    long written_ = 0;
    long waits_ = 0;  // frames counted but not yet written as "wait"
    double step_;
};

}  // namespace lw
