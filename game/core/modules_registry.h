// Every Modules field under its own name for the headless driver's dump,
// expect and set.
#pragma once

namespace lw {

class FieldRegistry;

// Enums are ints; pairs, colours, scene references (the object's name or
// null) and handed-over scene lists are read-only.
void RegisterModulesFields(FieldRegistry& registry);

}  // namespace lw
