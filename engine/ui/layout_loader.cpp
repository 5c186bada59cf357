// Reads layout JSON into widgets, field by field, with the JSON path of every
// error; nothing in a bad file can crash the reader.
#include "engine/ui/layout_loader.h"

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "engine/content/json_reader.h"
#include "engine/ui/widgets.h"

namespace lw::ui {
namespace {

using nlohmann::json;

// Builds a widget tree from JSON by recursion: ReadWidget makes the widget that "kind" names,
// fills it through ReadKindFields and ReadCommon, then reads the children. Fields are taken out of
// a Node, so what is left at the end can be refused as unknown. A widget that names a style is
// first merged with that style from the folder's table, which StyleTable checks by running
// ReadWidget over each entry. ApplyLayoutStyle uses the same field readers to put a style on a
// widget that already exists.
bool HexDigit(char c, int* value) {
    if (c >= '0' && c <= '9') *value = c - '0';
    else if (c >= 'a' && c <= 'f') *value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') *value = c - 'A' + 10;
    else return false;
    return true;
}

bool ParseColor(const std::string& text, Color* out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Runs three times for 7 characters and four times for 9, so alpha stays 1 when it is not
    // given. "#FF8000" becomes 1, 128 / 255 (about 0.502) and 0.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = 0, lo = 0;
        if (!HexDigit(text[1 + i * 2], &hi) || !HexDigit(text[2 + i * 2], &lo)) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    *out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// One JSON object being read; the fields not taken are reported as unknown.
class Node {
public:
    explicit Node(JsonReader reader) : r_(std::move(reader)) {}

    [[noreturn]] void Fail(const std::string& message) const { r_.Fail(message); }
    std::optional<JsonReader> Take(const std::string& key) { return r_.Take(key); }

    // In every Read overload a missing field leaves `out` as it was, so the value the widget
    // already has acts as the default.
    void Read(const std::string& key, bool& out) {
        if (auto v = Take(key)) out = v->Flag();
    }
    void Read(const std::string& key, float& out) {
        if (auto v = Take(key)) out = v->Number();
    }
    void Read(const std::string& key, int& out) {
        if (auto v = Take(key)) {
            // Accepts 3 but not 3.0, which the JSON library stores as a float.
            if (!v->Json().is_number_integer()) v->Fail("expected a whole number");
            out = v->Json().get<int>();
        }
    }
    void Read(const std::string& key, std::size_t& out) {
        if (auto v = Take(key)) {
            // The parser keeps whole numbers of 0 or more as unsigned, so -1 fails here instead of
            // wrapping to a huge size.
            if (!v->Json().is_number_unsigned()) v->Fail("expected a whole number of 0 or more");
            out = v->Json().get<std::size_t>();
        }
    }
    void Read(const std::string& key, std::string& out) {
        if (auto v = Take(key)) out = v->Text();
    }
    void Read(const std::string& key, Vec2& out) {
        if (auto v = Take(key)) {
            const json& j = v->Json();
            if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
                v->Fail("expected an array of 2 numbers");
            }
            out = Vec2(v->Item(0).Number(), v->Item(1).Number());
        }
    }
    void Read(const std::string& key, Color& out) {
        if (auto v = Take(key)) {
            if (!v->Json().is_string() || !ParseColor(v->Json().get<std::string>(), &out)) {
                v->Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            }
        }
    }
    template <class E>
    void ReadEnum(const std::string& key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const auto v = Take(key);
        if (!v) return;
        std::string choices;
        for (const auto& [n, e] : names) {
            if (v->Json().is_string() && v->Json().get<std::string>() == n) {
                out = e;
                return;
            }
            // Names are collected as they are passed over, so that on a miss the error can list
            // them all.
            choices += choices.empty() ? n : std::string(", ") + n;
        }
        v->Fail("expected one of " + choices);
    }

    // Call this after every Read and Take on the node, or fields still waiting to be read count as
    // unknown.
    void RejectUnknown(const std::string& kind) const { r_.RejectUnknown("unknown field for kind " + kind); }

private:
    JsonReader r_;
};

void ReadCommon(Node& n, Widget& w) {
    n.Read("name", w.name);
    n.Read("active", w.active);
    n.Read("interactable", w.interactable);
    n.Read("blocksTouches", w.blocksTouches);
    n.Read("anchorMin", w.anchorMin);
    n.Read("anchorMax", w.anchorMax);
    n.Read("pivot", w.pivot);
    n.Read("position", w.position);
    n.Read("size", w.size);
    n.Read("scale", w.scale);
    n.Read("alpha", w.alpha);
}

// The colour's key is a parameter because TextInput already gives "color" to its background image
// and so reads its text colour from "textColor".
void ReadStyle(Node& n, TextStyle& style, const std::string& colorKey) {
    n.Read("font", style.fontId);
    n.Read("fontSize", style.fontSize);
    n.Read(colorKey, style.color);
    n.ReadEnum("align", style.align,
               {{"TopLeft", {HAlign::Left, VAlign::Top}},
                {"Top", {HAlign::Center, VAlign::Top}},
                {"TopRight", {HAlign::Right, VAlign::Top}},
                {"Left", {HAlign::Left, VAlign::Middle}},
                {"Center", {HAlign::Center, VAlign::Middle}},
                {"Right", {HAlign::Right, VAlign::Middle}},
                {"BottomLeft", {HAlign::Left, VAlign::Bottom}},
                {"Bottom", {HAlign::Center, VAlign::Bottom}},
                {"BottomRight", {HAlign::Right, VAlign::Bottom}}});
}

void ReadImage(Node& n, Image& image) {
    n.Read("sprite", image.sprite);
    n.Read("color", image.color);
    n.ReadEnum("fill", image.fillMethod,
               {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal},
                {"Vertical", FillMethod::Vertical}, {"Radial", FillMethod::Radial}});
    n.Read("fillAmount", image.fillAmount);
    n.Read("preserveAspect", image.preserveAspect);
    n.Read("spriteAspect", image.spriteAspect);
    n.Read("slice", image.slice);
}

void ReadText(Node& n, Text& text) {
    n.Read("text", text.content);
    ReadStyle(n, text.style, "color");
    n.Read("wrap", text.style.wrap);
    n.Read("rich", text.style.rich);
    n.Read("autoSize", text.autoSize);
    n.Read("minFontSize", text.minFontSize);
    if (auto v = n.Take("gradient")) {
        if (!v->Json().is_object()) v->Fail("expected an object with \"top\" and \"bottom\" colours");
        Node g(*v);
        // Starts from Gradient's own defaults, so a colour left out takes those and not the colour
        // of a gradient the text had before.
        Gradient gradient;
        g.Read("top", gradient.top);
        g.Read("bottom", gradient.bottom);
        g.RejectUnknown("gradient");
        text.gradient = gradient;
    }
}

void ReadButton(Node& n, Button& button) {
    ReadImage(n, button);
    n.Read("pressedTint", button.pressedTint);
    n.Read("disabledTint", button.disabledTint);
    n.Read("pressedScale", button.pressedScale);
}

void ReadSlider(Node& n, Slider& slider) {
    ReadImage(n, slider);
    n.Read("min", slider.minValue);
    n.Read("max", slider.maxValue);
    n.Read("wholeNumbers", slider.wholeNumbers);
    n.Read("fillSprite", slider.fillSprite);
    n.Read("fillColor", slider.fillColor);
    n.Read("handleSprite", slider.handleSprite);
    n.Read("handleColor", slider.handleColor);
    n.Read("handleSize", slider.handleSize);
    // Handed over last, once the minimum, maximum and wholeNumbers are in place; without a "value"
    // the slider is set to its minimum.
    float value = slider.minValue;
    n.Read("value", value);
    slider.SetValueWithoutNotify(value);
}

void ReadTextInput(Node& n, TextInput& input) {
    ReadImage(n, input);
    n.Read("text", input.text);
    n.Read("placeholder", input.placeholder);
    n.Read("placeholderColor", input.placeholderColor);
    n.Read("maxLength", input.maxLength);
    ReadStyle(n, input.style, "textColor");
}

void ReadScrollList(Node& n, ScrollList& list) {
    n.Read("vertical", list.vertical);
    n.Read("contentSize", list.contentSize);
    // Goes through the setter after contentSize has been read; without the field the list is set
    // to 0.
    float position = 0.0f;
    n.Read("scrollPosition", position);
    list.SetScrollPosition(position);
}

// These names must match the ones ReadWidget accepts, since ApplyLayoutStyle compares them with a
// style's "kind".
std::string KindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Panel: return "Panel";
        case WidgetKind::Text: return "Text";
        case WidgetKind::Image: return "Image";
        case WidgetKind::Button: return "Button";
        case WidgetKind::Slider: return "Slider";
        case WidgetKind::TextInput: return "TextInput";
        case WidgetKind::ScrollList: return "ScrollList";
    }
    return "Panel";
}

// The fields that only `widget`'s kind has.
void ReadKindFields(Node& n, Widget& widget) {
    // The casts are unchecked, so Kind() must name the widget's real class.
    switch (widget.Kind()) {
        case WidgetKind::Panel: break;
        case WidgetKind::Text: ReadText(n, static_cast<Text&>(widget)); break;
        case WidgetKind::Image: ReadImage(n, static_cast<Image&>(widget)); break;
        case WidgetKind::Button: ReadButton(n, static_cast<Button&>(widget)); break;
        case WidgetKind::Slider: ReadSlider(n, static_cast<Slider&>(widget)); break;
        case WidgetKind::TextInput: ReadTextInput(n, static_cast<TextInput&>(widget)); break;
        case WidgetKind::ScrollList: ReadScrollList(n, static_cast<ScrollList&>(widget)); break;
    }
}

// Declared early because StyleTable and ReadWidget call each other.
std::unique_ptr<Widget> ReadWidget(const JsonReader& reader);

// The styles beside a layout file, read and checked once per folder; null
// when the folder has none.
const JsonDocument* StyleTable(const std::string& layoutFile) {
    // Kept for the whole run, so later edits to a loaded styles file are not seen. Map entries do
    // not move when others are added, so the pointers handed out stay valid.
    static std::map<std::string, JsonDocument> tables;
    // For "ui/menu.json" this is "ui/styles.json".
    const std::string file = (std::filesystem::path(layoutFile).parent_path() / "styles.json").string();
    if (auto it = tables.find(file); it != tables.end()) return &it->second;
    // A missing file is not remembered, so one that appears later is found.
    if (!std::filesystem::exists(file)) return nullptr;
    JsonDocument doc = JsonDocument::Load(file);
    JsonReader root(doc);
    root.ExpectObject();
    JsonReader styles = root.Require("styles");
    styles.ExpectObject();
    root.Skip("comment");
    root.RejectUnknown();
    for (const auto& [name, style] : styles.Json().items()) {
        const JsonReader one(doc, style, "/styles/" + PointerToken(name));
        // Ruling out "style" also prevents endless recursion: ReadWidget below would otherwise ask
        // for this same table before it is stored.
        if (!style.is_object() || !style.contains("kind") || style.contains("style") || style.contains("children"))
            one.Fail("a style is an object with a \"kind\", no \"style\" and no \"children\"");
        ReadWidget(one);  // every field checked once
    }
    // Reached only when no check failed, so a table in the map is complete and checked.
    return &tables.emplace(file, std::move(doc)).first->second;
}

std::unique_ptr<Widget> ReadWidget(const JsonReader& reader) {
    if (!reader.Json().is_object()) reader.Fail("expected an object describing a widget");
    if (reader.Has("style")) {
        const auto& field = reader.Json()["style"];
        if (!field.is_string()) reader.FailAt("style", "expected a style name");
        const JsonDocument* table = StyleTable(reader.Document().File());
        const std::string name = field.get<std::string>();
        if (!table || !table->Root()["styles"].contains(name))
            reader.FailAt("style", "no style \"" + name + "\" in styles.json beside the layout");
        // The style is the base and the widget's own fields win, each replaced whole. A style with
        // "kind": "Text" and "fontSize": 30, used by a widget with "fontSize": 20, reads as a Text
        // of size 20. "style" itself is left out, so the next call takes the plain path.
        nlohmann::json merged = table->Root()["styles"][name];
        for (const auto& [key, value] : reader.Json().items())
            if (key != "style") merged[key] = value;
        // The layout's file name is kept, as is its pointer below, so errors point into the layout
        // and children with a "style" look in the same folder.
        const JsonDocument styled(std::move(merged), reader.Document().File());
        return ReadWidget(JsonReader(styled, styled.Root(), reader.Pointer()));
    }
    Node n(reader);
    // Read first, because it decides which class is made and which fields are allowed.
    const auto kindField = n.Take("kind");
    if (!kindField) reader.Fail("missing \"kind\"");
    const std::string kind = kindField->Text();

    std::unique_ptr<Widget> widget;
    if (kind == "Panel") widget = std::make_unique<Widget>();
    else if (kind == "Text") widget = std::make_unique<Text>();
    else if (kind == "Image") widget = std::make_unique<Image>();
    else if (kind == "Button") widget = std::make_unique<Button>();
    else if (kind == "Slider") widget = std::make_unique<Slider>();
    else if (kind == "TextInput") widget = std::make_unique<TextInput>();
    else if (kind == "ScrollList") widget = std::make_unique<ScrollList>();
    else
        kindField->Fail("unknown kind \"" + kind +
                        "\" (expected Panel, Text, Image, Button, Slider, TextInput or ScrollList)");
    ReadKindFields(n, *widget);
    ReadCommon(n, *widget);

    if (auto children = n.Take("children")) {
        if (!children->Json().is_array()) children->Fail("expected an array of widgets");
        // Children are added in array order, and each may name a style of its own.
        for (std::size_t i = 0; i < children->Size(); ++i) widget->AddChild(ReadWidget(children->Item(i)));
    }
    // Comes last so that every reader above has taken its fields; one that belongs to another
    // kind, such as "wrap" on an Image, is refused here.
    n.RejectUnknown(kind);
    return widget;
}

}  // namespace

std::unique_ptr<Widget> LoadLayout(const JsonReader& node) { return ReadWidget(node); }

std::unique_ptr<Widget> LoadLayout(const JsonDocument& layout) {
    return ReadWidget(JsonReader(layout));
}

// Only the folder of stylesFile matters for the lookup: the table used is the styles.json found
// there, whatever file name was passed.
void ApplyLayoutStyle(Widget& widget, const std::string& stylesFile, const std::string& name) {
    // The table is found beside a layout, so ask for it as a layout there would.
    const JsonDocument* table = StyleTable((std::filesystem::path(stylesFile).parent_path() / "layout").string());
    if (!table || !table->Root()["styles"].contains(name))
        throw ContentError(stylesFile, 0, "no style \"" + name + "\"");
    Node n(JsonReader(*table, table->Root()["styles"][name], "/styles/" + PointerToken(name)));
    // StyleTable refuses a style without a "kind", so the field is there to take.
    const std::string kind = n.Take("kind")->Text();
    // Compared before anything is written, so a style for another kind leaves the widget
    // unchanged.
    if (kind != KindName(widget.Kind())) n.Fail("the style is for another kind than the " + KindName(widget.Kind()) + " " + widget.name);
    ReadKindFields(n, widget);
    ReadCommon(n, widget);
    n.RejectUnknown(kind);
}

std::unique_ptr<Widget> LoadLayoutFile(const std::string& path) {
    // The document is a temporary that lasts until the call returns; the widgets hold copies of
    // the strings they read.
    return LoadLayout(JsonDocument::Load(path));
}

}  // namespace lw::ui
