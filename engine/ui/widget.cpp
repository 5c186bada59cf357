// Tree, anchored layout, draw walk and hit-testing shared by every widget.
#include "engine/ui/widget.h"

#include <algorithm>
#include <atomic>

namespace lw::ui {
namespace {

// Counts from 1, so 0 is free to mean no widget. The atomic keeps numbers distinct when widgets
// are made on several threads.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Rect Transform::Apply(const Rect& r) const {
    const Vec2 a = Apply(Vec2(r.x, r.y));
    const Vec2 b = Apply(Vec2(r.Right(), r.Top()));
    // A negative scale mirrors; the rect stays well-formed.
    const Vec2 lo = glm::min(a, b);
    const Vec2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Widget::Widget(std::string widgetName) : name(std::move(widgetName)), serial_(NextSerial()) {}

// Takes ownership; the child must not be null. Children are held by pointer, so the returned
// reference survives later additions.
Widget& Widget::AddChild(std::unique_ptr<Widget> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

// Looks at direct children only and returns null for others. Ownership passes to the caller, so
// ignoring the result destroys the widget.
std::unique_ptr<Widget> Widget::RemoveChild(const Widget& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Widget> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

bool Widget::ActiveInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_) {
        if (!w->active) return false;
    }
    return true;
}

bool Widget::InteractableInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_) {
        if (!w->interactable) return false;
    }
    return true;
}

// Depth-first below this widget, which is not tested itself. Unlike Ui::FindActive it finds
// inactive widgets too.
Widget* Widget::FindChild(std::string_view childName) {
    for (auto& child : children_) {
        if (child->name == childName) return child.get();
        if (Widget* found = child->FindChild(childName)) return found;
    }
    return nullptr;
}

void Widget::Layout(const Rect& parentArea, const Transform& parentTransform, const Rect& parentClip,
                    const LayoutContext& context) {
    const Vec2 areaOrigin(parentArea.x, parentArea.y);
    const Vec2 areaSize(parentArea.width, parentArea.height);
    const Vec2 lo = areaOrigin + anchorMin * areaSize;
    const Vec2 span = (anchorMax - anchorMin) * areaSize;
    // Size adds to the anchored span. In a parent 480 wide, anchors 0 to 1 with size -40 give 440,
    // which a centred pivot places at 20. Anchors both at 0.5 with size 100, position 20 and a
    // centred pivot put the pivot at 260 and the left edge at 210.
    const Vec2 extent = span + size;
    const Vec2 pivotPoint = lo + span * pivot + position;
    const Vec2 origin = pivotPoint - extent * pivot;
    layoutRect_ = {origin.x, origin.y, extent.x, extent.y};

    // Scaling about the pivot: p' = pivot + (p - pivot) * s.
    const Vec2 s = LayoutScale();
    transform_.scale = parentTransform.scale * s;
    // The offset holds the pivot still: with the pivot at 260, s = 2 and an untransformed parent
    // it is -260, and 260 * 2 - 260 is 260 again.
    transform_.offset = parentTransform.offset + parentTransform.scale * (pivotPoint * (Vec2(1.0f) - s));
    screenRect_ = transform_.Apply(layoutRect_);
    clip_ = parentClip;

    // Must run before ChildArea: a ScrollList clamps its scroll position here and places its
    // children by it.
    Resolve(context);
    const Rect childClip = ClipsChildren() ? Intersect(clip_, screenRect_) : clip_;
    const Rect area = ChildArea();
    for (auto& child : children_) {
        // Inactive children are skipped and keep the rects of their last layout.
        if (child->active) child->Layout(area, transform_, childClip, context);
    }
}

void Widget::CollectDraw(DrawList& out, float parentAlpha) const {
    if (!active) return;
    const float a = parentAlpha * alpha;
    // Children cannot be more opaque than their parent, so nothing shows.
    if (a <= 0.0f) return;
    // Drawn before the children, so they appear on top; HitTest walks the other way.
    Draw(out, a);
    for (const auto& child : children_) child->CollectDraw(out, a);
}

Widget* Widget::HitTest(Vec2 p) {
    if (!active) return nullptr;
    // Later children draw on top, so they are asked first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (Widget* hit = (*it)->HitTest(p)) return hit;
    }
    if (!HitContains(p)) return nullptr;
    // A widget that neither takes nor blocks touches lets them through to whatever lies behind. A
    // disabled one that blocks is still returned, and Ui::Begin then swallows the touch.
    if ((TakesTouches() && InteractableInHierarchy()) || blocksTouches) return this;
    return nullptr;
}

}  // namespace lw::ui
