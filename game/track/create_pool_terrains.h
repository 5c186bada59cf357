// The pool of chunks: every code of every scene instantiated once, one chunk
// per physics step while the loader shows the progress, all inactive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/step_countdown.h"
#include "game/track/chunk_content.h"

namespace lw {

class CreatePoolTerrains : public Behaviour {
public:
    // Scene data: the templates and each scene's codes in track order.
    std::vector<ChunkTemplate> listTypeTerrain;
    std::vector<std::vector<std::string>> listSceneTerrain;

    void Awake() override;
    void CallStart();
    // Loading progress from 0 to 1; 1 when there is nothing to build.
    float GetPercent() const;
    void FixedUpdate() override;

    // Entry i of a scene is the chunk for code i; none where a code had no template.
    const std::vector<std::vector<ObjectRef>>& ListUseTerrain() const { return listUseTerrain_; }
    bool Done() const { return mesStart_ && built_.Done(); }
    bool Started() const { return mesStart_; }

private:
    void SkipEmptyScenes();

    std::vector<std::vector<ObjectRef>> listUseTerrain_;
    StepCountdown built_;  // chunks of the whole pool
    bool mesStart_ = false;
    std::size_t indexI_ = 0;
    std::size_t indexJ_ = 0;
    std::vector<ObjectRef> listTerrainNow_;
};

}  // namespace lw
