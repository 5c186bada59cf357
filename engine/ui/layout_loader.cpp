// Reads layout JSON into widgets, field by field, with the JSON path of every
// error; nothing in a bad file can crash the reader.
#include "engine/ui/layout_loader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "engine/ui/widgets.h"

namespace lw::ui {
namespace {

using nlohmann::json;

std::string PointerPart(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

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
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = 0, lo = 0;
        if (!HexDigit(text[1 + i * 2], &hi) || !HexDigit(text[2 + i * 2], &lo)) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    *out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// One JSON object being read; remembers the fields taken so the rest can be
// reported as unknown.
class Node {
public:
    Node(const json& j, std::string path, const std::string& file) : j_(j), path_(std::move(path)), file_(file) {}

    [[noreturn]] void Fail(const std::string& at, const std::string& message) const {
        throw LayoutError(file_ + ": " + (at.empty() ? std::string("(top)") : at) + ": " + message);
    }
    std::string PathOf(const std::string& key) const { return path_ + "/" + PointerPart(key); }
    const std::string& Path() const { return path_; }
    const std::string& File() const { return file_; }

    const json* Take(const std::string& key) {
        auto it = j_.find(key);
        if (it == j_.end()) return nullptr;
        taken_.insert(key);
        return &*it;
    }

    void Read(const std::string& key, bool& out) {
        if (const json* v = Take(key)) {
            if (!v->is_boolean()) Fail(PathOf(key), "expected true or false");
            out = v->get<bool>();
        }
    }
    void Read(const std::string& key, float& out) {
        if (const json* v = Take(key)) {
            if (!v->is_number()) Fail(PathOf(key), "expected a number");
            out = v->get<float>();
        }
    }
    void Read(const std::string& key, int& out) {
        if (const json* v = Take(key)) {
            if (!v->is_number_integer()) Fail(PathOf(key), "expected a whole number");
            out = v->get<int>();
        }
    }
    void Read(const std::string& key, std::size_t& out) {
        if (const json* v = Take(key)) {
            if (!v->is_number_unsigned()) Fail(PathOf(key), "expected a whole number of 0 or more");
            out = v->get<std::size_t>();
        }
    }
    void Read(const std::string& key, std::string& out) {
        if (const json* v = Take(key)) {
            if (!v->is_string()) Fail(PathOf(key), "expected a string");
            out = v->get<std::string>();
        }
    }
    void Read(const std::string& key, Vec2& out) {
        if (const json* v = Take(key)) {
            if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
                Fail(PathOf(key), "expected an array of 2 numbers");
            }
            out = Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
        }
    }
    void Read(const std::string& key, Color& out) {
        if (const json* v = Take(key)) {
            if (!v->is_string() || !ParseColor(v->get<std::string>(), &out)) {
                Fail(PathOf(key), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            }
        }
    }
    template <class E>
    void ReadEnum(const std::string& key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const json* v = Take(key);
        if (!v) return;
        std::string choices;
        for (const auto& [n, e] : names) {
            if (v->is_string() && v->get<std::string>() == n) {
                out = e;
                return;
            }
            choices += choices.empty() ? n : std::string(", ") + n;
        }
        Fail(PathOf(key), "expected one of " + choices);
    }

    void RejectUnknown(const std::string& kind) const {
        for (const auto& [key, value] : j_.items()) {
            if (!taken_.count(key)) Fail(PathOf(key), "unknown field for kind " + kind);
        }
    }

private:
    const json& j_;
    std::string path_;
    const std::string& file_;
    std::set<std::string> taken_;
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
    if (const json* v = n.Take("gradient")) {
        if (!v->is_object()) n.Fail(n.PathOf("gradient"), "expected an object with \"top\" and \"bottom\" colours");
        Node g(*v, n.PathOf("gradient"), n.File());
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
    float position = 0.0f;
    n.Read("scrollPosition", position);
    list.SetScrollPosition(position);
}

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

std::unique_ptr<Widget> ReadWidget(const json& j, const std::string& path, const std::string& file);

// The styles beside a layout file, read once per folder; null when the
// folder has none.
const json* StyleTable(const std::string& layoutFile) {
    static std::map<std::string, json> tables;
    const std::string stylesFile = (std::filesystem::path(layoutFile).parent_path() / "styles.json").string();
    if (auto it = tables.find(stylesFile); it != tables.end()) return &it->second;
    std::ifstream in(stylesFile, std::ios::binary);
    if (!in) return nullptr;
    const json doc = json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("styles") || !doc["styles"].is_object())
        throw LayoutError(stylesFile + ": expected an object with a \"styles\" object");
    for (const auto& [name, style] : doc["styles"].items()) {
        if (!style.is_object() || !style.contains("kind") || style.contains("style") || style.contains("children"))
            throw LayoutError(stylesFile + ": /styles/" + name + ": a style is an object with a \"kind\", no \"style\" and no \"children\"");
        ReadWidget(style, "/styles/" + PointerPart(name), stylesFile);  // every field checked once
    }
    return &tables.emplace(stylesFile, doc["styles"]).first->second;
}

std::unique_ptr<Widget> ReadWidget(const json& j, const std::string& path, const std::string& file) {
    Node n(j, path, file);
    if (!j.is_object()) n.Fail(path, "expected an object describing a widget");
    if (const json* styleField = n.Take("style")) {
        if (!styleField->is_string()) n.Fail(n.PathOf("style"), "expected a style name");
        const json* table = StyleTable(file);
        const std::string name = styleField->get<std::string>();
        if (!table || !table->contains(name)) n.Fail(n.PathOf("style"), "no style \"" + name + "\" in styles.json beside the layout");
        json merged = (*table)[name];
        for (const auto& [key, value] : j.items())
            if (key != "style") merged[key] = value;
        return ReadWidget(merged, path, file);
    }
    const json* kindField = n.Take("kind");
    if (!kindField) n.Fail(path, "missing \"kind\"");
    if (!kindField->is_string()) n.Fail(n.PathOf("kind"), "expected a string");
    const std::string kind = kindField->get<std::string>();

    std::unique_ptr<Widget> widget;
    if (kind == "Panel") widget = std::make_unique<Widget>();
    else if (kind == "Text") widget = std::make_unique<Text>();
    else if (kind == "Image") widget = std::make_unique<Image>();
    else if (kind == "Button") widget = std::make_unique<Button>();
    else if (kind == "Slider") widget = std::make_unique<Slider>();
    else if (kind == "TextInput") widget = std::make_unique<TextInput>();
    else if (kind == "ScrollList") widget = std::make_unique<ScrollList>();
    else
        n.Fail(n.PathOf("kind"), "unknown kind \"" + kind +
                                     "\" (expected Panel, Text, Image, Button, Slider, TextInput or ScrollList)");
    ReadKindFields(n, *widget);
    ReadCommon(n, *widget);

    if (const json* children = n.Take("children")) {
        if (!children->is_array()) n.Fail(n.PathOf("children"), "expected an array of widgets");
        for (std::size_t i = 0; i < children->size(); ++i) {
            widget->AddChild(ReadWidget((*children)[i], n.PathOf("children") + "/" + std::to_string(i), file));
        }
    }
    n.RejectUnknown(kind);
    return widget;
}

}  // namespace

std::unique_ptr<Widget> LoadLayout(const json& layout, const std::string& file) {
    return ReadWidget(layout, "", file);
}

void ApplyLayoutStyle(Widget& widget, const std::string& stylesFile, const std::string& name) {
    // The table is found beside a layout, so ask for it as a layout there would.
    const json* table = StyleTable((std::filesystem::path(stylesFile).parent_path() / "layout").string());
    if (!table || !table->contains(name)) throw LayoutError(stylesFile + ": no style \"" + name + "\"");
    const json& style = (*table)[name];
    Node n(style, "/styles/" + PointerPart(name), stylesFile);
    if (n.Take("kind")->get<std::string>() != KindName(widget.Kind()))
        n.Fail(n.PathOf("kind"), "the style is for another kind than the " + KindName(widget.Kind()) + " " + widget.name);
    ReadKindFields(n, widget);
    ReadCommon(n, widget);
    n.RejectUnknown(KindName(widget.Kind()));
}

std::unique_ptr<Widget> LoadLayoutFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LayoutError(path + ": cannot open the layout file");
    std::stringstream text;
    text << in.rdbuf();
    json layout;
    try {
        layout = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw LayoutError(path + ": not valid JSON: " + e.what());
    }
    return LoadLayout(layout, path);
}

}  // namespace lw::ui
