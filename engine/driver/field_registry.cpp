// Field access by name, with strict parsing of values typed in scripts.
#include "engine/driver/field_registry.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace lw {
namespace {

// Keeps named fields in a flat list of name, getter and setter. The typed registration methods
// wrap a pointer to the caller's variable in two lambdas and hand them to Add, so reads and writes
// go straight to that variable, which must stay alive at the same address while the registry is
// used. Get, Set and Dump then work on any field without knowing its type. Setters report bad text
// as a message, with an empty string meaning success.
std::string ParseInt(const std::string& text, int* out) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end) return "not an integer: " + text;
    *out = v;
    return "";
}

// from_chars accepts "inf" and "nan", so the finite check is what keeps them out. The target is
// written only after every check passes.
std::string ParseFloat(const std::string& text, float* out) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return "not a number: " + text;
    *out = v;
    return "";
}

// Empty text gives an empty list, but empty items between separators are kept: "a;;b" gives "a",
// "" and "b", and "a;" gives "a" and "".
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    std::size_t start = 0;
    for (;;) {
        const auto sep = text.find(';', start);
        items.push_back(text.substr(start, sep - start));
        if (sep == std::string::npos) return items;
        start = sep + 1;
    }
}

}  // namespace

// Adding a name again swaps its getter and setter in place, so names stay unique and the field
// keeps its position in Dump.
void FieldRegistry::Add(std::string name, Getter get, Setter set) {
    for (auto& f : fields_)
        if (f.name == name) {
            f.get = std::move(get);
            f.set = std::move(set);
            return;
        }
    fields_.push_back({std::move(name), std::move(get), std::move(set)});
}

void FieldRegistry::AddInt(const std::string& name, int* value) {
    Add(name, [value] { return nlohmann::json(*value); },
        [value](const std::string& t) { return ParseInt(t, value); });
}

void FieldRegistry::AddFloat(const std::string& name, float* value) {
    Add(name, [value] { return nlohmann::json(*value); },
        [value](const std::string& t) { return ParseFloat(t, value); });
}

void FieldRegistry::AddBool(const std::string& name, bool* value) {
    Add(name, [value] { return nlohmann::json(*value); },
        [value](const std::string& t) -> std::string {
            if (t == "true" || t == "1") *value = true;
            else if (t == "false" || t == "0") *value = false;
            else return "not a flag (true/false): " + t;
            return "";
        });
}

void FieldRegistry::AddString(const std::string& name, std::string* value) {
    Add(name, [value] { return nlohmann::json(*value); },
        [value](const std::string& t) {
            *value = t;
            return std::string();
        });
}

void FieldRegistry::AddStringList(const std::string& name, std::vector<std::string>* value) {
    Add(name, [value] { return nlohmann::json(*value); },
        [value](const std::string& t) {
            *value = SplitList(t);
            return std::string();
        });
}

void FieldRegistry::AddIntList(const std::string& name, std::vector<int>* value) {
    Add(name, [value] { return nlohmann::json(*value); },
        [value](const std::string& t) -> std::string {
            // Parsing into a temporary keeps the old list intact when a later item fails, as with
            // "1;x". Since ParseInt rejects empty text, "1;;2" fails too.
            std::vector<int> parsed;
            for (const auto& item : SplitList(t)) {
                int v = 0;
                if (auto err = ParseInt(item, &v); !err.empty()) return err;
                parsed.push_back(v);
            }
            *value = std::move(parsed);
            return "";
        });
}

// The result points into the vector, so a later Add may invalidate it; use it at once.
const FieldRegistry::Field* FieldRegistry::Find(const std::string& name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

bool FieldRegistry::Has(const std::string& name) const { return Find(name) != nullptr; }

std::optional<nlohmann::json> FieldRegistry::Get(const std::string& name) const {
    const Field* f = Find(name);
    if (!f) return std::nullopt;
    return f->get();
}

std::string FieldRegistry::Set(const std::string& name, const std::string& text) {
    const Field* f = Find(name);
    if (!f) return "unknown field: " + name;
    // A field added without a setter holds an empty std::function, and calling that would throw.
    if (!f->set) return "field is read-only: " + name;
    return f->set(text);
}

nlohmann::ordered_json FieldRegistry::Dump() const {
    // Starting from object() makes an empty registry dump as {} instead of null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& f : fields_) out[f.name] = f.get();
    return out;
}

std::vector<std::string> FieldRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& f : fields_) names.push_back(f.name);
    return names;
}

}  // namespace lw
