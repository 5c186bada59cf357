// One terrain chunk: its kind and length for laying, and its content lists,
// collected once after it is built and restarted each time it is laid (at
// once, or spread over the next frames a few objects at a time).
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace lw {

class TerrainInformation : public Behaviour {
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5.0f;
    std::vector<std::string> listTerrainRan;
    int percentRan = 0;
    // From this game speed on an alternative is always drawn, so a chunk
    // whose alternatives are harder versions of it toughens the track as it
    // speeds up; 0 leaves the chance at percentRan.
    float speedRanAlways = 0.0f;
    bool supportMenu = true;
    ObjectRef objectTwoSide;
    ObjectRef containDisplays;
    ObjectRef containInsteads;
    ObjectRef coinDisplays;
    ObjectRef coinInsteads;
    std::vector<ObjectRef> listObjectChilds;

    void GetStart();
    void Restart(bool handleSafe);
    void Update() override;

    const std::vector<ObjectRef>& Displays() const { return listDisplays_; }
    const std::vector<ObjectRef>& Insteads() const { return listInsteads_; }
    bool RestartRunning() const { return startReset_; }

private:
    void HideStandBy(std::size_t i);
    void ShowDisplay(std::size_t i);

    std::vector<ObjectRef> listDisplays_;
    std::vector<ObjectRef> listInsteads_;
    std::vector<Vec3> listOriginPointDisplays_;
    std::vector<Vec3> listOriginPointInsteads_;
    std::size_t runReset_ = 0;
    int typeReset_ = 0;
    bool startReset_ = false;
    int handelPerTime_ = 10;
};

}  // namespace lw
