// POSIX implementation of the atomic replace: temp file, fsync, rename,
// fsync of the folder so the rename itself survives a power cut.
#include "engine/prefs/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/log.h"

namespace lw {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

// Unique per process and per call, so two writers never share a temp file.
std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string name = target.filename().string();
    name += kTempMarker;
    name += std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return target.parent_path() / name;
}

void LogErrno(std::string_view what, const std::filesystem::path& file) {
    LogWarn(std::string(what) + " " + file.string() + ": " + std::strerror(errno));
}

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads to the end of the file into `text`, cut to what was read; false on an
// error or when the file does not end before `text` is full.
bool ReadToEnd(int fd, std::string& text) {
    std::size_t size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n == 0) {
            text.resize(size);
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        size += static_cast<std::size_t>(n);
    }
    return false;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

FileReplacer::FileReplacer(std::filesystem::path target)
    : target_(std::move(target)), temp_(TempPathFor(target_)), folder_(target_.parent_path()) {}

bool FileReplacer::Replace(std::string_view content) const {
    const int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogErrno("cannot create", temp_);
        return false;
    }
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!written) LogErrno("cannot write", temp_);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp_.c_str(), target_.c_str()) != 0) {
        if (written && closed) LogErrno("cannot replace", target_);
        ::unlink(temp_.c_str());
        return false;
    }
    // The new content is in place; a failed folder sync only weakens
    // durability against power loss, so it is reported but not undone.
    if (!SyncFolder(folder_)) LogErrno("cannot sync folder of", target_);
    return true;
}

bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content) {
    return FileReplacer(target).Replace(content);
}

void RemoveLeftoverTempFiles(const std::filesystem::path& target) {
    const std::string prefix = target.filename().string() + std::string(kTempMarker);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), ec);
    }
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& content) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    content = std::move(buffer).str();
    return true;
}

StoreFileRead ReadStoreFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& content) {
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // ENOTDIR: the folder itself is missing, which is reported where it is made.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return StoreFileRead::Missing;
    if (fd < 0 && errno != ELOOP) {  // ELOOP: the file is a link
        LogErrno("cannot open", file);
        return StoreFileRead::Refused;
    }
    struct stat info {};
    const bool regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                         static_cast<std::uintmax_t>(info.st_size) <= maxBytes;
    // One byte more than fstat gave tells a file that grew meanwhile.
    std::string text(regular ? static_cast<std::size_t>(info.st_size) + 1 : 0, '\0');
    const bool read = regular && ReadToEnd(fd, text);
    if (fd >= 0) ::close(fd);
    if (!read) {
        LogWarn("not read, not a regular file of at most " + std::to_string(maxBytes) + " bytes: " + file.string());
        return StoreFileRead::Refused;
    }
    content = std::move(text);
    return StoreFileRead::Read;
}

void MoveAside(const std::filesystem::path& file) {
    std::filesystem::path bad = file;
    bad += ".bad";
    std::error_code ec;
    std::filesystem::rename(file, bad, ec);
    if (ec) {
        LogWarn("cannot move aside " + file.string() + ": " + ec.message());
    } else {
        LogWarn("damaged " + file.string() + " kept as " + bad.string());
    }
}

}  // namespace lw
