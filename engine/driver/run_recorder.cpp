// The recorder holds a touch back until it ends: only then is it known
// whether it was a click (written by the button's name), a plain tap or
// swipe (written as those commands) or anything else (written step by step).
#include "engine/driver/run_recorder.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/driver/script.h"

namespace lw {
namespace {

// The shortest text that reads back as exactly the same number.
template <class T>
std::string Exact(T value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// "#" starts a script comment; inside JSON it only occurs in strings, where
// its escape reads back as the same text.
std::string WithoutCommentMark(const std::string& json) {
    std::string out;
    for (char c : json) out += c == '#' ? std::string("\\u0023") : std::string(1, c);
    return out;
}

std::string Point(const RecordedTouch& t) { return Exact(t.x) + " " + Exact(t.y); }

// The direction a scripted swipe from (x0, y0) to (x1, y1) had, or "".
std::string SwipeDirection(const RecordedTouch& from, const RecordedTouch& to) {
    if (from.x != kSwipeStartX || from.y != kSwipeStartY) return "";
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dy == 0 && dx == -kSwipeLength) return "left";
    if (dy == 0 && dx == kSwipeLength) return "right";
    if (dx == 0 && dy == kSwipeLength) return "up";
    if (dx == 0 && dy == -kSwipeLength) return "down";
    return "";
}

}  // namespace

RunRecorder::RunRecorder(const std::filesystem::path& file, std::uint64_t seed, const std::string& startScene,
                         const std::string& startProgress)
    : out_(file, std::ios::binary | std::ios::trunc), step_(kDefaultFrameSeconds) {
    if (!out_) throw std::runtime_error("cannot write the run record " + file.string());
    out_ << "# A recorded run: replay it with laneway --headless --script FILE\n";
    out_ << "seed " << seed << "\n";
    if (!startScene.empty()) out_ << "start " << startScene << "\n";
    if (!startProgress.empty()) out_ << "progress " << WithoutCommentMark(startProgress) << "\n";
    out_.flush();
}

RunRecorder::~RunRecorder() {
    for (const auto& [id, touch] : open_) {
        for (const auto& [frame, step] : touch.steps)
            ready_.emplace(frame, "touch " + step.phase + " " + Point(step) + " " + std::to_string(step.id));
    }
    open_.clear();
    WriteUpTo(frame_);
    if (waits_ > 0) out_ << "wait " << waits_ << "\n";
    out_.flush();
}

void RunRecorder::Frame(const RecordedFrame& frame) {
    seconds_.push_back(frame.seconds);
    for (const std::string& command : frame.commands) ready_.emplace(frame_, command);
    for (const RecordedTouch& touch : frame.touches) {
        if (touch.phase == "down") open_[touch.id] = {frame_, {}};
        OpenTouch& open = open_.try_emplace(touch.id, OpenTouch{frame_, {}}).first->second;
        open.steps.emplace_back(frame_, touch);
        if (touch.phase == "up") {
            Close(open, frame_, touch.clicked);
            open_.erase(touch.id);
        }
    }
    ++frame_;
    long boundary = frame_;
    for (const auto& [id, touch] : open_) boundary = std::min(boundary, touch.began);
    WriteUpTo(boundary);
}

void RunRecorder::Close(const OpenTouch& touch, long upFrame, const std::string& clicked) {
    // A scripted click presses one frame before its release clicks.
    if (!clicked.empty() && upFrame - 1 >= touch.began) {
        ready_.emplace(upFrame - 1, "click " + clicked);
        return;
    }
    // Down and up on consecutive frames is how a scripted tap or swipe lands.
    if (touch.steps.size() == 2 && touch.steps[0].second.phase == "down" && upFrame == touch.began + 1) {
        const RecordedTouch& down = touch.steps[0].second;
        const RecordedTouch& up = touch.steps[1].second;
        if (down.x == up.x && down.y == up.y) {
            ready_.emplace(touch.began, "tap " + Point(down));
            return;
        }
        if (const std::string direction = SwipeDirection(down, up); !direction.empty()) {
            ready_.emplace(touch.began, "swipe " + direction);
            return;
        }
    }
    for (const auto& [frame, step] : touch.steps)
        ready_.emplace(frame, "touch " + step.phase + " " + Point(step) + " " + std::to_string(step.id));
}

void RunRecorder::WriteUpTo(long boundary) {
    bool wrote = false;
    for (; written_ < boundary; ++written_) {
        for (auto it = ready_.begin(); it != ready_.end() && it->first == written_; it = ready_.erase(it)) {
            Line(it->second);
            wrote = true;
        }
        const double seconds = seconds_.front();
        seconds_.pop_front();
        if (seconds != step_) {
            Line("step " + Exact(seconds));
            step_ = seconds;
            wrote = true;
        }
        ++waits_;
    }
    if (wrote) out_.flush();
}

void RunRecorder::Line(const std::string& text) {
    if (waits_ > 0) out_ << "wait " << waits_ << "\n";
    waits_ = 0;
    out_ << text << "\n";
}

}  // namespace lw
