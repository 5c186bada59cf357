// Viewport scaling, touch ownership, focus and the driver's look-ups.
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace lw::ui {
namespace {

// Widgets can be destroyed between frames, so a remembered one is used only
// after it is found in the tree again, with the same serial.
bool InTree(const Widget& node, const Widget* target, std::uint64_t serial) {
    // Only the address of the target is compared and the serial is read from the node in the tree,
    // so a dangling pointer is never followed. The serial rejects a new widget that happens to
    // reuse a freed address.
    if (&node == target) return node.Serial() == serial;
    for (const auto& child : node.Children()) {
        if (InTree(*child, target, serial)) return true;
    }
    return false;
}

Widget* FindActiveIn(Widget& node, std::string_view name) {
    // An inactive node hides its whole subtree from the search.
    if (!node.active) return nullptr;
    if (node.name == name) return &node;
    for (const auto& child : node.Children()) {
        if (Widget* found = FindActiveIn(*child, name)) return found;
    }
    return nullptr;
}

void CollectClickable(const Widget& node, std::vector<std::string>& out) {
    if (!node.active || !node.interactable) return;
    if (node.Kind() == WidgetKind::Button && !node.name.empty()) out.push_back(node.name);
    for (const auto& child : node.Children()) CollectClickable(*child, out);
}

// Starts at the parent, so a list is never its own enclosing list; with nested lists the nearest
// one is found.
ScrollList* EnclosingList(Widget& w) {
    for (Widget* p = w.Parent(); p; p = p->Parent()) {
        if (p->Kind() == WidgetKind::ScrollList) return static_cast<ScrollList*>(p);
    }
    return nullptr;
}

}  // namespace

Ui::Ui() : root_(std::make_unique<Widget>("Root")) {
    root_->anchorMin = Vec2(0.0f);
    root_->anchorMax = Vec2(1.0f);
    // Size is added to the anchored span, so zero makes the root exactly as large as the viewport.
    root_->size = Vec2(0.0f);
}

void Ui::SetViewport(const Rect& windowPixels) { viewport_ = windowPixels; }

// A viewport 1600 pixels high gives 2. The fallback of 1 for an empty viewport keeps the divisions
// by Scale() finite.
float Ui::Scale() const { return viewport_.height > 0.0f ? viewport_.height / kReferenceHeight : 1.0f; }

Vec2 Ui::ReferenceToWindow(Vec2 reference) const {
    return Vec2(viewport_.x, viewport_.y) + reference * Scale();
}

Vec2 Ui::ToViewport(Vec2 windowPixel) const { return windowPixel - Vec2(viewport_.x, viewport_.y); }

// The measurer is not owned and must outlive its use here.
void Ui::SetTextMeasurer(const TextMeasurer* measurer) {
    measurer_ = measurer ? measurer : &fallbackMeasurer_;
}

// Widgets are laid out in reference units and transformed to pixels counted from the viewport's
// corner, not the window's. A 1200 by 1600 viewport has scale 2 and an area of 600 by 800.
void Ui::Layout() {
    const float s = Scale();
    const Rect area{0.0f, 0.0f, viewport_.width / s, kReferenceHeight};
    const Transform pixels{Vec2(s), Vec2(0.0f)};
    const Rect clip{0.0f, 0.0f, viewport_.width, viewport_.height};
    root_->Layout(area, pixels, clip, {measurer_});
}

void Ui::DropStaleOwner(Press& press, Notifications& out) const {
    if (!press.owner) return;
    // The tree search must come first: a destroyed owner may not be asked anything, not even
    // whether it is active. The press itself stays in the list, so its touch still counts as over
    // the interface.
    if (!InTree(*root_, press.owner, press.serial)) {
        press.owner = nullptr;
    } else if (!press.owner->ActiveInHierarchy()) {
        // Hidden while held: it must not look pressed when shown again.
        press.owner->PointerCancel(out);
        press.owner = nullptr;
    }
}

// Layout comes first so that touches meet current rects. Handlers only add their callbacks to
// `out`; these run last, when no widget pointer from the touch loop is in use any more, so a
// callback may change the tree.
void Ui::Update(Input& input) {
    Layout();
    Notifications out;
    clicksByName_.clear();
    for (const Touch& touch : input.Touches()) {
        if (touch.phase == TouchPhase::Began) {
            Begin(touch, out);
            continue;
        }
        auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.touchId == touch.id; });
        // A touch that began outside the interface has no press and is left to the game, even if
        // it later moves over a widget.
        if (press == presses_.end()) continue;
        const Vec2 p = ToViewport(touch.position);
        DropStaleOwner(*press, out);
        if (touch.phase == TouchPhase::Moved) Move(*press, p, out);
        if (touch.phase == TouchPhase::Ended) {
            if (press->owner) Release(*press, p, out);
            // Erased even without an owner, since swallowed touches are remembered too. The
            // iterator is invalid from here on.
            presses_.erase(press);
        }
    }
    // Touches the input no longer knows (focus loss) are simply let go.
    std::erase_if(presses_, [&](const Press& p) { return input.FindTouch(p.touchId) == nullptr; });

    if (TextInput* field = FocusedInput()) {
        // A field that was hidden or disabled loses focus before this frame's typing can reach it.
        if (!field->ActiveInHierarchy() || !field->InteractableInHierarchy()) {
            Focus(nullptr);
        } else if (field->ApplyEdits(input.TextEdits(), out)) {
            Focus(nullptr);
        }
    }
    input.SetTextFocus(FocusedInput() != nullptr);
    for (auto& callback : out) callback();
}

void Ui::Begin(const Touch& touch, Notifications& out) {
    const Vec2 p = ToViewport(touch.position);
    Widget* hit = root_->HitTest(p);
    // A widget that only blocks touches is hit but does not take them; its press is stored without
    // an owner.
    const bool takes = hit && hit->TakesTouches() && hit->InteractableInHierarchy();
    // Touching anything but the focused field ends its editing.
    Focus(takes && hit->Kind() == WidgetKind::TextInput ? static_cast<TextInput*>(hit) : nullptr);
    if (!hit) return;
    // A swallowed touch is remembered too: it is still over the interface.
    presses_.push_back({touch.id, takes ? hit : nullptr, hit->Serial(), p});
    if (takes) hit->PointerDown(p, out);
}

// A drag that starts on a button inside a list goes to the button until it has travelled far
// enough along the list's axis. Then the button is cancelled and the list owns the touch for the
// rest of its life.
void Ui::Move(Press& press, Vec2 p, Notifications& out) {
    if (!press.owner) return;
    if (press.owner->Kind() != WidgetKind::ScrollList) {
        ScrollList* list = EnclosingList(*press.owner);
        if (list && list->ActiveInHierarchy() && list->InteractableInHierarchy()) {
            const Vec2 moved = (p - press.start) / Scale();
            const float along = list->vertical ? moved.y : moved.x;
            // Travel is in reference units: 25 pixels at scale 2 are 12.5 and pass the threshold
            // of 10, while 18 pixels are 9 and do not.
            if (std::abs(along) > kDragThreshold) {
                press.owner->PointerCancel(out);
                press.owner = list;
                press.serial = list->Serial();
                // The list gets the original starting point, so the PointerMove below scrolls by
                // the whole travel and the content stays under the finger.
                list->PointerDown(press.start, out);
            }
        }
    }
    press.owner->PointerMove(p, out);
}

// Needs a press with an owner, which Update checks. The click counter is compared around PointerUp
// because the button itself decides whether the release was a click.
void Ui::Release(const Press& press, Vec2 p, Notifications& out) {
    auto* button = press.owner->Kind() == WidgetKind::Button ? static_cast<Button*>(press.owner) : nullptr;
    const std::uint64_t before = button ? button->Clicks() : 0;
    press.owner->PointerUp(p, out);
    if (!button || button->Clicks() == before || button->name.empty()) return;
    // Checked before the queued callbacks run, while the tree is still the one the touch met.
    if (FindActive(button->name) == button && root_->HitTest(button->ScreenRect().Center()) == button)
        clicksByName_.push_back({press.touchId, button->name});
}

bool Ui::IsTouchOverUi(int id) const {
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.touchId == id; });
}

bool Ui::IsOverUi(Vec2 windowPixel) {
    Layout();
    return root_->HitTest(ToViewport(windowPixel)) != nullptr;
}

// Forgets a field that has left the tree, so go through this and not through focused_ when the
// pointer is to be used.
TextInput* Ui::FocusedInput() {
    if (focused_ && !InTree(*root_, focused_, focusedSerial_)) focused_ = nullptr;
    return focused_;
}

void Ui::Focus(TextInput* input) {
    // Looking the old field up through FocusedInput avoids writing to one already destroyed.
    TextInput* current = FocusedInput();
    if (current == input) return;
    if (current) current->focused_ = false;
    focused_ = input;
    focusedSerial_ = input ? input->Serial() : 0;
    if (input) input->focused_ = true;
}

Widget* Ui::FindActive(std::string_view name) { return FindActiveIn(*root_, name); }

std::vector<std::string> Ui::ClickableNames() {
    std::vector<std::string> names;
    CollectClickable(*root_, names);
    return names;
}

std::string Ui::QueueClick(std::string_view name, Input& input) {
    Widget* target = FindActive(name);
    if (!target) return "no active widget named \"" + std::string(name) + "\"";
    // Brings the rect up to date before its centre is read. ScreenRect is relative to the
    // viewport, while input events are in window pixels, so the origin is added here and taken off
    // again by ToViewport.
    Layout();
    const Vec2 centre = target->ScreenRect().Center() + Vec2(viewport_.x, viewport_.y);
    PlatformEvent down;
    down.type = PlatformEvent::Type::TouchDown;
    down.id = kScriptTouchId;
    down.x = centre.x;
    down.y = centre.y;
    PlatformEvent up = down;
    up.type = PlatformEvent::Type::TouchUp;
    input.Queue(down);
    input.Queue(up);
    return {};
}

const DrawList& Ui::BuildDrawList() {
    // Callbacks run at the end of Update may have changed widgets after its layout, so it is done
    // again before drawing.
    Layout();
    drawList_.clear();
    root_->CollectDraw(drawList_, 1.0f);
    return drawList_;
}

}  // namespace lw::ui
