// Named clips and controllers loaded from JSON files. Loading never throws:
// each problem comes back as one line "file:line: /json/path: what is wrong".
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/controller.h"
#include "engine/content/json_reader.h"

namespace lw {

class AnimationLibrary {
public:
    // A file holds one clip object, {"clips": [...]}, or {"controller": ...}.
    // A file with any error adds nothing. Returns "" on success.
    std::string LoadFile(const std::filesystem::path& file);
    std::string LoadText(std::string_view text, std::string_view source);

    // Every .json below the folder, in path order, then a check that each
    // controller state's clip is loaded. Returns all errors.
    std::vector<std::string> LoadFolder(const std::filesystem::path& folder);
    std::vector<std::string> CheckControllerClips() const;

    std::shared_ptr<const AnimationClip> Clip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> Controller(std::string_view name) const;
    std::vector<std::string> ClipNames() const;

private:
    void Load(const std::shared_ptr<const JsonDocument>& document);  // throws ContentError

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    // Kept for the lines of later checks.
    std::map<std::string, std::shared_ptr<const JsonDocument>, std::less<>> controllerSources_;
};

}  // namespace lw
