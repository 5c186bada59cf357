// The preference store: values in memory on the game thread, snapshots
// handed to one writer thread that coalesces them and replaces the file.
#include "engine/prefs/preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/base/log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/prefs/store_text.h"

namespace lw {
namespace {

constexpr const char* kFileName = "preferences.json";
// Far above any real store; the cap keeps a hostile file from filling memory.
constexpr std::size_t kMaxFileBytes = 1 << 20;

template <typename Number>
std::optional<Number> ParseWhole(const std::string& text) {
    Number number{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return number;
}

// `from` into `to`; with the same keys in both, each value is assigned into
// the room its string already has.
void CopyValues(const StoreValues& from, StoreValues& to) {
    const auto sameKey = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (from.size() != to.size() || !std::equal(from.begin(), from.end(), to.begin(), sameKey)) {
        to = from;
        return;
    }
    auto at = to.begin();
    for (const auto& entry : from) (at++)->second = entry.second;
}

}  // namespace

struct Preferences::State {
    std::filesystem::path folder;
    std::filesystem::path file;
    StoreValues values;  // game thread only
    bool keepOnDisk = true;

    std::mutex mutex;
    std::condition_variable changed;
    // The newest snapshot not yet taken by the writer. Each map and the text
    // keep their nodes and room from save to save, so a save of a store whose
    // keys stay the same allocates nothing on either thread.
    StoreValues pending;
    bool hasPending = false;
    StoreValues writing;  // writer thread only
    std::string text;     // writer thread only
    std::optional<FileReplacer> replacer;
    std::uint64_t handedOver = 0;
    std::uint64_t written = 0;
    bool stopping = false;
    std::thread writer;

    void Load();
    void WriterLoop();
};

void Preferences::State::Load() {
    std::string text;
    const StoreFileRead read = ReadStoreFile(file, kMaxFileBytes, text);
    if (read == StoreFileRead::Missing) return;
    auto parsed = read == StoreFileRead::Read ? ParseStoreText(text) : std::nullopt;
    if (parsed) {
        values = std::move(*parsed);
    } else if (keepOnDisk) {
        MoveAside(file);
    }
}

void Preferences::State::WriterLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return hasPending || stopping; });
        if (!hasPending) return;
        CopyValues(pending, writing);
        hasPending = false;
        const std::uint64_t generation = handedOver;
        lock.unlock();
        WriteStoreText(writing, text);
        replacer->Replace(text);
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
        state_->replacer.emplace(state_->file);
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
        CopyValues(state_->values, state_->pending);
        state_->hasPending = true;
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
