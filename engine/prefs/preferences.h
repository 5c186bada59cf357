// The key-value preference store: string, int and float values by key, kept
// in memory and written as one JSON object to preferences.json. Writes go to
// disk on a background thread, each flush as one atomic replace of the file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace lw {

class Preferences {
public:
    // Opens (or creates) the store in `folder`. A missing file reads as empty;
    // a corrupt one reads as empty and is kept aside as preferences.json.bad.
    // Without `keepOnDisk` the store only reads: values live in memory.
    explicit Preferences(std::filesystem::path folder, bool keepOnDisk = true);
    ~Preferences();  // waits for pending writes
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Hands the current state to the writer thread; never blocks on the disk.
    void Save();
    // Blocks until everything handed over so far is on disk (shutdown, tests).
    void WaitForWrites();

    const std::filesystem::path& Folder() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The default store folder, $XDG_DATA_HOME/laneway, else ~/.local/share/laneway,
// created when possible.
std::filesystem::path DefaultDataFolder();

// "" when `folder` exists, or could be made, and takes new files; else what
// is wrong with it ("cannot be created (reason)", "is not writable").
std::string DataFolderProblem(const std::filesystem::path& folder);

// The device's identity. `id` travels to the score service; `secret` proves
// later posts come from the same install and is never logged.
struct DeviceIdentity {
    std::string id;
    std::string secret;  // empty when the id was given by hand
};

// `given` when not empty (no secret); else the id and secret kept together in
// the file "device-id" in `folder`, both generated at random on first use
// (and only kept for this start without `keepOnDisk`).
DeviceIdentity LoadOrCreateDeviceIdentity(const std::filesystem::path& folder, const std::string& given,
                                          bool keepOnDisk = true);

}  // namespace lw
