// The live view's capture, send tick and display.
#include "game/online/send_view_enemy_new.h"

#include <span>

#include "game/core/modules.h"
#include "game/online/room_pictures.h"

namespace lw {

void SendViewEnemyNew::Awake() { BindMethod("UpdateSendImage", [this] { UpdateSendImage(); }); }

void SendViewEnemyNew::CallStart() {
    statusSend = false;
    byteImage.clear();
    CancelInvoke();
    if (isWriting) InvokeRepeating("UpdateSendImage", 0.1, 0.1);
}

void SendViewEnemyNew::UpdateSendImage() {
    if (!Modules::startViewOnline || !capture) return;
    if (roundTrip && roundTrip() > maxPing) return;  // a slow link freezes the picture instead of queueing
    const std::vector<std::uint8_t> jpeg = capture();
    if (jpeg.empty()) return;
    byteImage.assign(jpeg.begin(), jpeg.end());
    statusSend = true;
}

void SendViewEnemyNew::Update() {
    if (!isWriting || !Modules::startViewOnline || !statusSend || !write) return;
    statusSend = false;
    write(objectId, byteImage);
}

void SendViewEnemyNew::ReadState(const std::string& bytes) {
    if (isWriting || !Modules::startViewOnline || !myImage) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto picture = DecodeLivePicture(std::span<const std::uint8_t>(data, bytes.size()));
    if (!picture) return;  // not a picture that fits: the last one stays
    ++picturesShown;
    if (show) show(myImage, LiveRectangle(*picture));
}

}  // namespace lw
