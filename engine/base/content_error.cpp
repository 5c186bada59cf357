// Formatting of content problems.
#include "engine/base/content_error.h"

namespace lw {
namespace {

std::string Joined(const std::vector<ContentProblem>& problems) {
    std::string out;
    for (const ContentProblem& p : problems) out += (out.empty() ? "" : "\n") + p.Text();
    return out;
}

}  // namespace

std::string ContentProblem::Text() const {
    std::string out = file;
    // GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    if (line > 0) out += ":" + std::to_string(line);
#pragma GCC diagnostic pop
    if (!out.empty()) out += ": ";
    if (!pointer.empty()) out += pointer + ": ";
    return out + message;
}

ContentError::ContentError(ContentProblem problem) : ContentError(std::vector{std::move(problem)}) {}

// GCC 12 falsely sees an overlap in libstdc++'s inlined "literal" + string.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
ContentError::ContentError(std::vector<ContentProblem> problems)
    : std::runtime_error(Joined(problems)), problems_(std::move(problems)) {}
#pragma GCC diagnostic pop

ContentError::ContentError(std::string file, int line, std::string message)
    : ContentError(ContentProblem{std::move(file), line, "", std::move(message)}) {}

}  // namespace lw
