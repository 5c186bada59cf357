// A button's enabled or disabled look: interactive or not, with the
// background, text and icon tinted to match.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/base/colour.h"

namespace lw {

class ButtonStatus : public Behaviour {
public:
    ObjectRef myBackground, myText, myIcon;  // text and icon optional
    Color enableColorBackground{0.18f, 0.50f, 0.85f, 1.0f}, disableColorBackground{0.30f, 0.34f, 0.40f, 1.0f};
    Color enableColorText{1.0f, 1.0f, 1.0f, 1.0f}, disableColorText{0.62f, 0.66f, 0.72f, 1.0f};

    void Enable() { Apply(true); }
    void Disable() { Apply(false); }
    bool Enabled() const;

private:
    void Apply(bool enabled);
};

}  // namespace lw
