// The content reader's types by name only, for headers that pass them on
// without reading JSON themselves.
#pragma once

namespace lw {

class JsonDocument;
class JsonReader;

}  // namespace lw
