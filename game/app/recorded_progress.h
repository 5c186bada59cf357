// The progress a recorded run starts from: read from the data folder before
// a run is recorded, and laid into a fresh store before it is replayed, so
// that a shared record plays the same on another machine.
#pragma once

#include <filesystem>
#include <string>

namespace lw {

// The store's file in `folder` as one line of JSON; "{}" when there is none
// or it is damaged (the store then starts empty too).
std::string ReadStartingProgress(const std::filesystem::path& folder);

// Writes `progress` as the store of `folder`, creating it. Throws
// std::runtime_error when the folder already holds progress: a replay never
// overwrites a player's own.
void LayStartingProgress(const std::filesystem::path& folder, const std::string& progress);

// A new folder under the system's temporary folder, removed with its contents.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace lw
