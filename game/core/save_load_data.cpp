// The tamper copy: a shift of each alphabet character by the matching key
// character's position, and the store wrapper that checks it on read.
#include "game/core/save_load_data.h"

#include "engine/prefs/preferences.h"

namespace lw {
namespace {

constexpr int kAlphabetSize = static_cast<int>(SaveLoadData::banKyTu.size());
constexpr std::string_view kTamperSuffix = "mh";

int AlphabetPosition(char c) {
    const auto at = SaveLoadData::banKyTu.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

Preferences*& StorePointer() {
    static Preferences* store = nullptr;
    return store;
}

}  // namespace

void SaveLoadData::UseStore(Preferences* store) { StorePointer() = store; }
Preferences* SaveLoadData::Store() { return StorePointer(); }

std::string SaveLoadData::KeyFromDeviceId(std::string_view deviceId) {
    constexpr std::size_t kKeyLength = 5;
    if (deviceId.empty()) return std::string(kKeyLength, '0');
    std::string key;
    while (key.size() < kKeyLength) key += deviceId.substr(0, kKeyLength - key.size());
    return key;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool maHoa) {
    Preferences* store = Store();
    if (!store) return;
    store->SetString(varName, data);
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
    return GiaiMaVigenere(copy, khoaBiMat) == plain ? plain : "";
}

void SaveLoadData::DeleteVar(const std::string& varName) {
    Preferences* store = Store();
    if (!store) return;
    store->DeleteKey(varName);
    store->DeleteKey(varName + std::string(kTamperSuffix));
    store->Save();
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa) {
    const std::size_t length = chuoi.size();
    std::vector<int> positions(length, 0);
    if (khoa.empty()) return positions;
    std::string fitted;
    fitted.reserve(length);
    while (fitted.size() < length) fitted += khoa.substr(0, length - fitted.size());
    std::size_t next = 0;
    for (const char c : fitted) {
        const int at = AlphabetPosition(c);
        if (at >= 0) positions[next++] = at;
    }
    return positions;
}

std::string SaveLoadData::MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    const std::vector<int> k = ViTriPhanTuKhoa(banro, khoa);
    std::string out;
    out.reserve(banro.size());
    for (std::size_t i = 0; i < banro.size(); ++i) {
        const int j = AlphabetPosition(banro[i]);
        if (j >= 0) out += SaveLoadData::banKyTu[static_cast<std::size_t>((k[i] + j) % kAlphabetSize)];
    }
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    const std::vector<int> k = ViTriPhanTuKhoa(banma, khoa);
    std::string out;
    out.reserve(banma.size());
    for (std::size_t i = 0; i < banma.size(); ++i) {
        const int j = AlphabetPosition(banma[i]);
        if (j < 0) continue;
        int shifted = j - k[i];
        if (shifted < 0) shifted += kAlphabetSize;
        out += SaveLoadData::banKyTu[static_cast<std::size_t>(shifted)];
    }
    return out;
}

}  // namespace lw
