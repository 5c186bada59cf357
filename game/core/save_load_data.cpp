// The tamper copy: a shift of each alphabet character by the matching key
// character's position, and the store wrapper that checks it on read.
#include "game/core/save_load_data.h"

#include "engine/prefs/preferences.h"

namespace lw {
namespace {

// The shift wraps at this size, so a change to the alphabet's length or order also changes how
// copies already stored are decoded.
constexpr int kAlphabetSize = static_cast<int>(SaveLoadData::banKyTu.size());
constexpr std::string_view kTamperSuffix = "mh";

// Returns -1 for a character outside the alphabet, and callers must test for it before using the
// result as an index.
int AlphabetPosition(char c) {
    const auto at = SaveLoadData::banKyTu.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// ViTriPhanTuKhoa's positions one at a time, so a save allocates no list:
// the alphabet positions of the key repeated to `length` characters, those
// outside the alphabet left out, then zeros.
class KeyPositions {
public:
    KeyPositions(std::string_view key, std::size_t length) : key_(key), length_(length) {}
    // A key character outside the alphabet gives no position but still uses up one of the
    // `length_` places. With a two-character key whose second character is outside, and a length
    // of 4, the results are p, p, 0, 0, where p is the first character's position.
    int Next() {
        while (!key_.empty() && at_ < length_) {
            const int position = AlphabetPosition(key_[at_++ % key_.size()]);
            if (position >= 0) return position;
        }
        return 0;
    }

private:
    // Only a view, so the key's characters must outlive this object.
    std::string_view key_;
    std::size_t length_;
    std::size_t at_ = 0;
};

// The pointer is not owned: whoever sets it keeps the store alive while it is in use. Until then
// saves do nothing and loads give "".
Preferences*& StorePointer() {
    static Preferences* store = nullptr;
    return store;
}

}  // namespace

void SaveLoadData::UseStore(Preferences* store) { StorePointer() = store; }
Preferences* SaveLoadData::Store() { return StorePointer(); }

std::string SaveLoadData::KeyFromDeviceId(std::string_view deviceId) {
    constexpr std::size_t kKeyLength = 5;
    // Handled apart because the loop below would never end on an empty id. A short id is repeated
    // and cut to five characters: "ab" gives "ababa".
    if (deviceId.empty()) return std::string(kKeyLength, '0');
    std::string key;
    while (key.size() < kKeyLength) key += deviceId.substr(0, kKeyLength - key.size());
    return key;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool maHoa) {
    Preferences* store = Store();
    if (!store) return;
    store->SetString(varName, data);
    // A variable that is loaded with maHoa must also be saved with it, or the copy is missing or
    // belongs to an older value.
    if (maHoa) store->SetString(varName + std::string(kTamperSuffix), MaHoaVigenere(data, khoaBiMat));
    store->Save();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool maHoa) {
    const Preferences* store = Store();
    if (!store) return "";
    std::string plain = store->GetString(varName);
    if (!maHoa || plain.empty()) return plain;
    const std::string copy = store->GetString(varName + std::string(kTamperSuffix));
    if (copy.empty()) return "";
    // The decoded copy must equal the plain value exactly. This needs the same khoaBiMat as at
    // saving and a value made only of alphabet characters, since encoding drops the others.
    return GiaiMaVigenere(copy, khoaBiMat) == plain ? plain : "";
}

void SaveLoadData::DeleteVar(const std::string& varName) {
    Preferences* store = Store();
    if (!store) return;
    store->DeleteKey(varName);
    // The copy goes too, so none is left behind to be compared with a later value.
    store->DeleteKey(varName + std::string(kTamperSuffix));
    store->Save();
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    KeyPositions key(khoa, chuoi.size());
    std::vector<int> positions(chuoi.size());
    for (int& position : positions) position = key.Next();
    return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    KeyPositions key(khoa, banro.size());
    std::string out;
    out.reserve(banro.size());
    for (const char c : banro) {
        // The key advances even for a character that is then dropped, which keeps each key
        // position tied to the place in the input.
        const int k = key.Next();
        const int j = AlphabetPosition(c);
        if (j >= 0) out += SaveLoadData::banKyTu[static_cast<std::size_t>((k + j) % kAlphabetSize)];
    }
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    KeyPositions key(khoa, banma.size());
    std::string out;
    out.reserve(banma.size());
    for (const char c : banma) {
        const int k = key.Next();
        const int j = AlphabetPosition(c);
        if (j < 0) continue;
        int shifted = j - k;
        // Undoes the wrap of the encoding: with k = 3 the alphabet's last position was stored as
        // 2, and 2 - 3 = -1 comes back to the last position.
        if (shifted < 0) shifted += kAlphabetSize;
        out += SaveLoadData::banKyTu[static_cast<std::size_t>(shifted)];
    }
    return out;
}

}  // namespace lw
