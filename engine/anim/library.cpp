// Loading clip and controller files into the library, all-or-nothing per file.
#include "engine/anim/library.h"

#include <algorithm>

#include "engine/anim/json_fields.h"

namespace lw {

// Loads JSON files into maps of shared, immutable clips and controllers. LoadFolder passes each
// file to LoadFile, which goes through LoadText to Load; a ContentError thrown on the way is
// caught and returned as text. Load parses into local lists and moves them into the maps only
// after its name checks. Clip references are checked after all the files, since a controller may
// sort before the file that holds its clips.
std::string AnimationLibrary::LoadFile(const std::filesystem::path& file) {
    try {
        return LoadText(ReadContentFile(file), file.string());
    } catch (const ContentError& e) {
        // LoadText catches its own ContentErrors, so this covers reading the file.
        return e.what();
    }
}

std::string AnimationLibrary::LoadText(std::string_view text, std::string_view source) {
    try {
        Load(std::make_shared<const JsonDocument>(JsonDocument::Parse(std::string(text), std::string(source))));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

void AnimationLibrary::Load(const std::shared_ptr<const JsonDocument>& document) {
    const JsonReader root(*document);
    const nlohmann::json& json = document->Root();
    std::vector<AnimationClip> clips;
    std::vector<AnimatorController> controllers;
    // "controller" is tested before "clips", and anything else, even a root that is not an object,
    // goes to ParseClip as a single clip.
    if (json.is_object() && json.contains("controller")) {
        controllers.push_back(anim_detail::ParseController(root));
    } else if (json.is_object() && json.contains("clips")) {
        anim_detail::Fields f(root);
        const JsonReader list = f.Array("clips");
        for (std::size_t i = 0; i < list.Size(); ++i) clips.push_back(anim_detail::ParseClip(list.Item(i)));
        f.RejectUnknown();
    } else {
        clips.push_back(anim_detail::ParseClip(root));
    }
    // Names are checked before anything is added, so a failing file adds nothing.
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Each clip is compared only with those before it: for names a, b, a the failure is at
        // index 2 and points to /clips/2/name.
        bool repeated = std::any_of(clips.begin(), clips.begin() + static_cast<long>(i),
                                    [&](const AnimationClip& c) { return c.name == clips[i].name; });
        if (repeated || clips_.count(clips[i].name)) {
            std::string at = json.contains("clips") ? "/clips/" + std::to_string(i) + "/name" : "/name";
            document->Fail(at, "a clip named \"" + clips[i].name + "\" is already loaded");
        }
    }
    for (const AnimatorController& c : controllers) {
        if (controllers_.count(c.name)) {
            document->Fail("/controller", "a controller named \"" + c.name + "\" is already loaded");
        }
    }
    for (AnimationClip& c : clips) {
        // The name is copied first because the clip is moved from within the same emplace call,
        // where argument order is not fixed.
        std::string name = c.name;
        clips_.emplace(std::move(name), std::make_shared<const AnimationClip>(std::move(c)));
    }
    for (AnimatorController& c : controllers) {
        std::string name = c.name;
        // Both maps get the same key, which CheckControllerClips relies on when it calls at().
        controllerSources_.emplace(name, document);
        controllers_.emplace(std::move(name), std::make_shared<const AnimatorController>(std::move(c)));
    }
}

std::vector<std::string> AnimationLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::string> errors;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened ends the loop instead of throwing. Files
    // found before an error are still loaded below.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) errors.push_back(ContentProblem{folder.string(), 0, "", "cannot list the folder: " + ec.message()}.Text());
    std::sort(files.begin(), files.end());  // the same order on every machine
    for (const auto& file : files) {
        // A failing file adds its error and the loop goes on to the next.
        if (std::string error = LoadFile(file); !error.empty()) errors.push_back(std::move(error));
    }
    for (std::string& error : CheckControllerClips()) errors.push_back(std::move(error));
    return errors;
}

// Covers every controller in the library, not just those from the latest folder. The kept document
// lets a problem point at the state's "clip" field.
std::vector<std::string> AnimationLibrary::CheckControllerClips() const {
    std::vector<std::string> errors;
    for (const auto& [name, c] : controllers_) {
        for (std::size_t i = 0; i < c->states.size(); ++i) {
            const std::string& clip = c->states[i].clip;
            if (!clip.empty() && !clips_.count(clip)) {
                const std::string at = "/states/" + std::to_string(i) + "/clip";
                errors.push_back(controllerSources_.at(name)->Problem(at, "no clip named \"" + clip + "\" is loaded").Text());
            }
        }
    }
    return errors;
}

// The map's std::less<> lets a string_view be looked up without building a string. The result is
// null when absent, and otherwise shares ownership of the clip.
std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

std::vector<std::string> AnimationLibrary::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& entry : clips_) names.push_back(entry.first);
    return names;
}

}  // namespace lw
