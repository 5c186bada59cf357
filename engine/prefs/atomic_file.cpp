// POSIX implementation of the atomic replace: temp file, fsync, rename,
// fsync of the folder so the rename itself survives a power cut.
#include "engine/prefs/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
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

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content) {
    const std::filesystem::path temp = TempPathFor(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogErrno("cannot create", temp);
        return false;
    }
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    if (!written) LogErrno("cannot write", temp);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (written && closed) LogErrno("cannot replace", target);
        ::unlink(temp.c_str());
        return false;
    }
    // The new content is in place; a failed folder sync only weakens
    // durability against power loss, so it is reported but not undone.
    if (!SyncFolder(target.parent_path())) LogErrno("cannot sync folder of", target);
    return true;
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
