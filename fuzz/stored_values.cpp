// The progress values as stored text: every reader takes any text without
// harm, lists split and join back to the same text, numbers read back as
// written, and the tamper check passes exactly the values it can carry. The
// input is a device id, a NUL byte, then the stored text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/preferences.h"
#include "game/core/save_load_data.h"
#include "game/core/stored_values.h"
#include "protocol/store_alphabet.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace lw;
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const std::size_t split = data.find('\0');
    const std::string_view deviceId = split == std::string_view::npos ? std::string_view() : data.substr(0, split);
    const std::string text(split == std::string_view::npos ? data : data.substr(split + 1));

    if (const auto number = DecodeInt(text)) Check(DecodeInt(EncodeInt(*number)) == number);
    if (const auto thousandths = DecodeThousandths(text)) Check(DecodeInt(EncodeThousandths(*thousandths)).has_value());
    Check(JoinList(SplitList(text)) == text);
    if (const auto three = ReadThreeInts(text)) Check(three->size() == 3);

    const std::string kept = KeepTamperAlphabet(text);
    Check(protocol::IsStoreText(kept) && KeepTamperAlphabet(kept) == kept);
    const std::string key = SaveLoadData::KeyFromDeviceId(deviceId);
    Check(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(kept, key), key) == kept);

    // Memory only: the folder is never read or written.
    static Preferences store("/nonexistent/laneway-fuzz", false);
    SaveLoadData::UseStore(&store);
    SaveLoadData::khoaBiMat = key;
    SaveLoadData::SaveData("value", text, true);
    Check(SaveLoadData::LoadData("value", true) == (protocol::IsStoreText(text) ? text : ""));
    return 0;
}
