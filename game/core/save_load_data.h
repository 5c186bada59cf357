// SaveLoadData: the preference store as the game uses it. Values are text; most
// carry a tamper copy under key + "mh", enciphered with a key taken from the
// device id, so a hand-edited or copied store reads as absent. A deterrent only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/store_alphabet.h"

namespace lw {

class Preferences;

class SaveLoadData {
public:
    SaveLoadData() = delete;

    // The tamper copy's alphabet, shared with the score service's offer checks.
    static constexpr std::string_view banKyTu = protocol::kStoreAlphabet;

    // The store every operation below reads and writes; nullptr detaches it.
    static void UseStore(Preferences* store);
    static Preferences* Store();

    // The tamper key: the id's first five characters, an id shorter than that
    // repeated to five ("0" fills in for an empty id).
    static std::string KeyFromDeviceId(std::string_view deviceId);
    static inline std::string khoaBiMat;

    // Stores `data` (and its tamper copy when `maHoa`) and flushes.
    static void SaveData(const std::string& varName, const std::string& data, bool maHoa);
    // The value, or "" when absent or when its tamper copy disagrees.
    static std::string LoadData(const std::string& varName, bool maHoa);
    // Removes the value and its copy; flushes.
    static void DeleteVar(const std::string& varName);

    static std::string MaHoaVigenere(std::string_view banro, std::string_view khoa);
    static std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa);
    // The key's alphabet positions fitted to the length of `chuoi`.
    static std::vector<int> ViTriPhanTuKhoa(std::string_view chuoi, std::string_view khoa);
};

}  // namespace lw
