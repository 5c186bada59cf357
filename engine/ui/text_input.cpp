// Text inputs: typing within a code-point limit, erasing and submitting.
#include "engine/base/utf8.h"
#include "engine/ui/widgets.h"

namespace lw::ui {
namespace {

// Single-line field: control characters (newlines, tabs, DEL) are dropped.
std::string Printable(const std::string& typed) {
    std::string out;
    for (char c : typed) {
        // Bytes of multi-byte UTF-8 characters are 0x80 and above. Where char is signed they would
        // compare as negative and be dropped without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out += c;
    }
    return out;
}

}  // namespace

// Applies the edits in order and stops at the first Submit, so edits after it are dropped.
// Ui::Update takes focus away when this returns true.
bool TextInput::ApplyEdits(const std::vector<TextEdit>& edits, Notifications& out) {
    const std::string before = text;
    bool submit = false;
    for (const TextEdit& edit : edits) {
        switch (edit.kind) {
            case TextEdit::Kind::Insert: {
                const std::string typed = Printable(edit.text);
                if (maxLength == 0) {
                    text += typed;
                    break;
                }
                // Counted anew for each insert, as earlier edits may have changed the length. With
                // maxLength 5 and "abc" present, typing "xyz" adds "xy". The test below also keeps
                // the unsigned subtraction from wrapping when the text is already over the limit.
                const std::size_t used = CountCodePoints(text);
                if (used < maxLength) text += FirstCodePoints(typed, maxLength - used);
                break;
            }
            case TextEdit::Kind::Backspace: EraseLastCodePoint(text); break;
            case TextEdit::Kind::Submit: submit = true; break;
        }
        if (submit) break;
    }
    // Compares against the text before the whole batch, so typing a letter and erasing it reports
    // nothing. The change is queued ahead of the submit.
    if (text != before && onChanged) out.push_back([callback = onChanged, t = text] { callback(t); });
    if (submit && onSubmit) out.push_back([callback = onSubmit, t = text] { callback(t); });
    return submit;
}

void TextInput::Draw(DrawList& out, float alpha) const {
    Image::Draw(out, alpha);
    const bool empty = text.empty();
    if (empty && placeholder.empty()) return;
    DrawText item;
    item.text = empty ? placeholder : text;
    item.fontId = style.fontId;
    item.pixelSize = style.fontSize * LayoutTransform().scale.y;
    item.color = empty ? placeholderColor : style.color;
    item.color.a *= alpha;
    item.align = style.align;
    item.rect = ScreenRect();
    // Clipped to the field itself as well, so a long line does not run out over its neighbours.
    item.clip = Intersect(ClipRect(), ScreenRect());
    out.emplace_back(std::move(item));
}

}  // namespace lw::ui
