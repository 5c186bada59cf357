// Crash-safe file replacement for the store folder: a reader always finds
// either the previous or the next complete content, never a mix.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lw {

// Writes `content` to a temporary file beside `target`, syncs it, renames it
// over `target` and syncs the folder. Returns false (and logs) on failure,
// leaving the old `target` in place.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content);

// The same replace for one writer that replaces one file again and again,
// with the names of its temporary file and folder made once: a replace then
// allocates nothing.
class FileReplacer {
public:
    explicit FileReplacer(std::filesystem::path target);
    bool Replace(std::string_view content) const;

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::filesystem::path folder_;
};

// Removes temporary files that a killed writer left beside `target`.
void RemoveLeftoverTempFiles(const std::filesystem::path& target);

// Reads the whole file; false when it is missing or unreadable.
bool ReadWholeFile(const std::filesystem::path& file, std::string& content);

enum class StoreFileRead { Missing, Read, Refused };

// Reads one of the store's own files. Only a regular file (not a link) of at
// most `maxBytes` is read; anything else there is Refused unread, so a link
// to a device or a FIFO can neither fill memory nor block the start.
StoreFileRead ReadStoreFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& content);

// Moves a damaged file to `<file>.bad` so it is kept for inspection rather
// than overwritten by the next save.
void MoveAside(const std::filesystem::path& file);

}  // namespace lw
