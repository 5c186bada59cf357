// The install's identity: a random id and secret created on first start and
// kept in "device-id". Nothing here derives from hardware or machine ids.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <sys/random.h>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/prefs/preferences.h"

namespace lw {
namespace {

// Settles the install's identity from the first source that yields one: the caller's given id,
// then the stored file, then the kernel's random source. Stored text counts only if ParseIdentity
// accepts both fields; a rejected file is moved aside when keepOnDisk is set, and a fresh pair
// takes its place. FillRandom supplies raw bytes, which RandomText turns into characters.
constexpr std::size_t kIdLength = 32;
constexpr std::size_t kSecretLength = 48;
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
// advances past what arrived and asks for the rest. Any other error throws, so a partly filled
// buffer is never used.
void FillRandom(unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::getrandom(data, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("getrandom failed");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::string RandomText(std::size_t length) {
    // Bytes at or above the largest multiple of the alphabet size are
    // dropped, so every character is equally likely.
    constexpr unsigned kLimit = 256 - 256 % kAlphabet.size();
    std::string text;
    unsigned char bytes[64];
    while (text.size() < length) {
        FillRandom(bytes, sizeof bytes);
        for (const unsigned char byte : bytes) {
            // With 62 characters the limit is 256 - 8 = 248: byte 247 maps to index 61, 'z', while
            // 248 would start a fifth, incomplete round and favour the first eight characters. The
            // size test discards bytes left over once the text is full.
            if (byte < kLimit && text.size() < length) text += kAlphabet[byte % kAlphabet.size()];
        }
    }
    return text;
}

bool IsAlphanumeric(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::optional<DeviceIdentity> ParseIdentity(const std::string& text) {
    // With exceptions off, malformed text gives a discarded value, which fails the object test
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto id = doc.find("id");
    const auto secret = doc.find("secret");
    if (id == doc.end() || secret == doc.end() || !id->is_string() || !secret->is_string()) return std::nullopt;
    DeviceIdentity identity{id->get<std::string>(), secret->get<std::string>()};
    // The id must have exactly 32 characters, but the secret may be longer than 48.
    if (identity.id.size() != kIdLength || identity.secret.size() < kSecretLength || !IsAlphanumeric(identity.id) ||
        !IsAlphanumeric(identity.secret)) {
        return std::nullopt;
    }
    return identity;
}

}  // namespace

DeviceIdentity LoadOrCreateDeviceIdentity(const std::filesystem::path& folder, const std::string& given,
                                          bool keepOnDisk) {
    // A given id is taken unchecked, and the folder is neither read nor written.
    if (!given.empty()) return DeviceIdentity{given, ""};

    const std::filesystem::path file = folder / "device-id";
    if (keepOnDisk) RemoveLeftoverTempFiles(file);
    std::string text;
    if (ReadWholeFile(file, text)) {
        if (auto identity = ParseIdentity(text)) return *identity;
        // Must come before the new pair is stored, which would otherwise replace the damaged file.
        if (keepOnDisk) MoveAside(file);
    }

    DeviceIdentity identity{RandomText(kIdLength), RandomText(kSecretLength)};
    if (!keepOnDisk) return identity;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const nlohmann::json doc = {{"id", identity.id}, {"secret", identity.secret}};
    if (!ReplaceFileAtomically(file, doc.dump() + "\n")) {
        LogWarn("device identity not stored; a new one is made on the next start");
    }
    return identity;
}

}  // namespace lw
