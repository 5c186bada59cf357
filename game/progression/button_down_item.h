// An expandable row of a shop list: its picture button opens the row to
// show the item's note and closes it again, over a few physics steps, with
// the rows below moving along and any other open row closing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace lw {

class ButtonDownItem : public Behaviour {
public:
    ObjectRef listItems;  // the scroll list whose children are the rows
    ObjectRef row;        // the row this button opens
    ObjectRef note;       // shown while the row is open
    float minHeightItem = 80.0f;
    float maxHeightItem = 160.0f;
    int timeRun = 10;  // physics steps to open or close
    bool statusOpen = false;

    void Start() override;
    void FixedUpdate() override;

    void ButtonClick();
    void ButtonDown();
    void ButtonUp();
    void CloseItemOther();
    bool Animating() const { return mesRun_; }

private:
    void Begin(int direction);
    // The rows one under another, and the list as long as they are.
    void Restack();

    float stepRun_ = 8.0f;
    bool mesRun_ = false;
    int runTime_ = 0;
    int typeRun_ = 1;  // +1 opening, -1 closing
};

}  // namespace lw
