// The engine log: one stream of levelled lines to stderr and, once set, a
// file in the data folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace lw {

enum class LogLevel { Debug, Info, Warn, Error, Off };

void SetLogLevel(LogLevel stderrLevel);
void SetLogFile(const std::filesystem::path& file);  // empty path closes it
void Log(LogLevel level, std::string_view message);

inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarn(std::string_view m) { Log(LogLevel::Warn, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

}  // namespace lw
