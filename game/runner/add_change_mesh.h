// A model that should wear another look gets it from a shared template: the
// template is copied under the model once, before its first frame, so one
// file of content/items dresses every model that names it.
#pragma once

#include "engine/content/json_reader.h"
#include "engine/core/behaviour.h"
#include "engine/core/prefab.h"

namespace lw {

class AddChangeMesh : public Behaviour {
public:
    PrefabNode objectCheck;

    void Start() override;
};

// The "AddChangeMesh" prefab type. Its "objectCheck" is the plain name of a
// template in the items folder beside the folder of the file being read; a
// path, ".." or a name with no template fails at the field.
void AddAddChangeMesh(GameObject& object, JsonReader& params);

}  // namespace lw
