// Log sinks. The file receives every level from Info up; stderr only what
// the chosen level lets through, so headless runs stay quiet.
#include "engine/base/log.h"

#include <cstdio>
#include <mutex>

namespace lw {
namespace {

std::mutex logMutex;
LogLevel stderrThreshold = LogLevel::Info;
std::FILE* logFile = nullptr;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "";
}

}  // namespace

void SetLogLevel(LogLevel level) {
    std::lock_guard lock(logMutex);
    stderrThreshold = level;
}

void SetLogFile(const std::filesystem::path& file) {
    std::lock_guard lock(logMutex);
    if (logFile) std::fclose(logFile);
    logFile = file.empty() ? nullptr : std::fopen(file.c_str(), "a");
}

void Log(LogLevel level, std::string_view message) {
    if (level == LogLevel::Off) return;
    std::lock_guard lock(logMutex);
    const int len = static_cast<int>(message.size());
    if (level >= stderrThreshold) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), len, message.data());
    if (logFile && level >= LogLevel::Info) {
        std::fprintf(logFile, "[%s] %.*s\n", LevelName(level), len, message.data());
        std::fflush(logFile);
    }
}

}  // namespace lw
