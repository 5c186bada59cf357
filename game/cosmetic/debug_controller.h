// The diagnostic text: a frame-rate line a second, or, without the frame
// rate, a trim of what other parts write into Modules.textDebug.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace lw {

class DebugController : public Behaviour {
public:
    static constexpr int kMaxLines = 1000;   // the frame-rate text never grows past this
    static constexpr int kClearKeep = 30;

    ObjectRef textDebug;  // a text widget's object
    bool checkFPS = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ShowFPS();
    void ClearText();

    // `text` cut to its last `keep` lines when it has more.
    static std::string KeepLastLines(const std::string& text, int keep);

private:
    float smoothedFrame_ = 0.0f;
};

}  // namespace lw
