// Named fields of the game's state that the headless driver can dump, read
// (`expect`) and write (`set`). The game registers its fields at start.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lw {

class FieldRegistry {
public:
    using Getter = std::function<nlohmann::json()>;
    // Parses `text` into the field; returns an error message, empty on success.
    using Setter = std::function<std::string(const std::string& text)>;

    void Add(std::string name, Getter get, Setter set = nullptr);
    void AddInt(const std::string& name, int* value);
    void AddFloat(const std::string& name, float* value);
    void AddBool(const std::string& name, bool* value);
    void AddString(const std::string& name, std::string* value);
    void AddStringList(const std::string& name, std::vector<std::string>* value);
    void AddIntList(const std::string& name, std::vector<int>* value);

    bool Has(const std::string& name) const;
    std::optional<nlohmann::json> Get(const std::string& name) const;
    std::string Set(const std::string& name, const std::string& text);
    // Every field in registration order, as one JSON object.
    nlohmann::ordered_json Dump() const;
    std::vector<std::string> Names() const;

private:
    struct Field {
        std::string name;
        Getter get;
        Setter set;
    };
    const Field* Find(const std::string& name) const;
    std::vector<Field> fields_;
};

}  // namespace lw
