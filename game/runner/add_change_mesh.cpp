// Copying a named item template under its object.
#include "game/runner/add_change_mesh.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lw {
namespace {

namespace fs = std::filesystem;

PrefabNode ItemTemplateNamed(const JsonReader& field) {
    const std::string name = field.Text();
    // Letters, digits and "_" only: the name never leaves the items folder.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
    if (!plain) field.Fail("not a template name: " + name);
    const fs::path file = fs::path(field.Document().File()).parent_path().parent_path() / "items" / (name + ".json");
    std::error_code error;
    if (!fs::is_regular_file(file, error)) field.Fail("no item template " + name);
    return LoadPrefab(file);
}

}  // namespace

void AddChangeMesh::Start() { Instantiate(GetWorld(), objectCheck, &Object()); }

void AddAddChangeMesh(GameObject& object, JsonReader& params) {
    PrefabNode look = ItemTemplateNamed(params.Require("objectCheck"));
    object.AddBehaviour<AddChangeMesh>().objectCheck = std::move(look);
}

}  // namespace lw
