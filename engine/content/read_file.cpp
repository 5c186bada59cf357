// Whole-file reads of content.
#include "engine/content/read_file.h"

#include <fstream>
#include <sstream>

namespace lw {

// Reads the whole file as raw bytes, so line endings arrive unchanged; a directory, a failed open
// and a broken stream all end in the same ContentError, with no line.
std::string ReadContentFile(const std::filesystem::path& file) {
    const auto unreadable = [&] { return ContentError(ContentProblem{file.string(), 0, "", "cannot read the file"}); };
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw unreadable();  // opens, but reads nothing
    std::ifstream in(file, std::ios::binary);
    if (!in) throw unreadable();
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw unreadable();
    return text.str();
}

}  // namespace lw
