// One of the two streaming objects of a race: the writing copy sends this
// phone's live 60x80 picture every 0.1 s while the round trip allows it, the
// reading copy shows the other player's on the live-view picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/image.h"

namespace lw {

class SendViewEnemyNew : public Behaviour {
public:
    ObjectRef myImage;
    int widthImage = 60, heighImage = 80;
    bool isWriting = true;
    int maxPing = 500;
    std::uint32_t objectId = 0;  // the room's id of this object
    // The writing side's picture of this phone's run, JPEG encoded; empty
    // where nothing renders (headless), so nothing is sent.
    std::function<std::vector<std::uint8_t>()> capture;
    // Sends one state value; false when it could not be sent.
    std::function<bool(std::uint32_t objectId, std::string bytes)> write;
    // The round trip to the service in milliseconds.
    std::function<int()> roundTrip;
    // Shows a received picture on `myImage`.
    std::function<void(const ObjectRef& image, const Image& picture)> show;

    void Awake() override;
    void Update() override;  // the send tick

    void CallStart();
    void UpdateSendImage();
    // The reading direction of the streaming callback.
    void ReadState(const std::string& bytes);

    std::string byteImage;
    bool statusSend = false;
    int picturesShown = 0;
};

}  // namespace lw
