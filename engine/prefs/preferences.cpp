// The preference store: values in memory on the game thread, snapshots
// handed to one writer thread that coalesces them and replaces the file.
#include "engine/prefs/preferences.h"

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/prefs/atomic_file.h"

namespace lw {
namespace {

using Values = std::map<std::string, std::string>;

constexpr const char* kFileName = "preferences.json";

// Anything but a JSON object of strings is treated as damage.
std::optional<Values> ParseValues(const std::string& text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) return std::nullopt;
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

std::string Serialize(const Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) doc[key] = value;
    // Invalid UTF-8 from a caller must not kill the writer thread.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

template <typename Number>
std::optional<Number> ParseWhole(const std::string& text) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return number;
}

}  // namespace

struct Preferences::State {
    std::filesystem::path folder;
    std::filesystem::path file;
    Values values;  // game thread only
    bool keepOnDisk = true;

    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Values> pending;  // newest snapshot not yet taken by the writer
    std::uint64_t handedOver = 0;
    std::uint64_t written = 0;
    bool stopping = false;
    std::thread writer;

    void Load();
    void WriterLoop();
};

void Preferences::State::Load() {
    std::string text;
    if (!ReadWholeFile(file, text)) return;
    if (auto parsed = ParseValues(text)) {
        values = std::move(*parsed);
    } else if (keepOnDisk) {
        MoveAside(file);
    }
}

void Preferences::State::WriterLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return pending.has_value() || stopping; });
        if (!pending) return;
        const Values snapshot = std::move(*pending);
        pending.reset();
        const std::uint64_t generation = handedOver;
        lock.unlock();
        ReplaceFileAtomically(file, Serialize(snapshot));
        lock.lock();
        written = generation;
        changed.notify_all();
    }
}

Preferences::Preferences(std::filesystem::path folder, bool keepOnDisk) : state_(std::make_unique<State>()) {
    state_->folder = std::move(folder);
    state_->file = state_->folder / kFileName;
    state_->keepOnDisk = keepOnDisk;
    if (keepOnDisk) {
        std::error_code ec;
        std::filesystem::create_directories(state_->folder, ec);
        if (ec) LogWarn("cannot create " + state_->folder.string() + ": " + ec.message());
        RemoveLeftoverTempFiles(state_->file);
    }
    state_->Load();
    state_->writer = std::thread([state = state_.get()] { state->WriterLoop(); });
}

Preferences::~Preferences() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    state_->writer.join();
}

bool Preferences::HasKey(const std::string& key) const { return state_->values.contains(key); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = state_->values.find(key);
    return it == state_->values.end() ? fallback : it->second;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    const auto it = state_->values.find(key);
    if (it == state_->values.end()) return fallback;
    return ParseWhole<int>(it->second).value_or(fallback);
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    const auto it = state_->values.find(key);
    if (it == state_->values.end()) return fallback;
    const std::optional<float> value = ParseWhole<float>(it->second);
    return value && std::isfinite(*value) ? *value : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) { state_->values[key] = value; }

void Preferences::SetInt(const std::string& key, int value) { state_->values[key] = std::to_string(value); }

void Preferences::SetFloat(const std::string& key, float value) {
    // Shortest text that reads back as the same float.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    state_->values[key] = std::string(buffer, result.ptr);
}

void Preferences::DeleteKey(const std::string& key) { state_->values.erase(key); }

void Preferences::DeleteAll() { state_->values.clear(); }

void Preferences::Save() {
    if (!state_->keepOnDisk) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->pending = state_->values;
        ++state_->handedOver;
    }
    state_->changed.notify_all();
}

void Preferences::WaitForWrites() {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [this] { return state_->written == state_->handedOver; });
}

const std::filesystem::path& Preferences::Folder() const { return state_->folder; }

}  // namespace lw
