// The moving track: lays chunks of the current scene from the pool in front,
// moves them toward the hero, recycles the one behind, ramps the speed,
// counts the score, switches scenes (normal, bonus) and reports the resume
// point from which the next run starts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/scene_ports.h"

namespace lw {

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public Behaviour {
public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    std::vector<ObjectRef> listShowTerrain;  // track order; 0 is the rearmost going forward
    std::string listCodeTerrain;             // pending layout, codes joined with ";"
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    float destanShowMore = 15.0f;

    // What the HUD shows: the 7-digit score and the distance to the chased score.
    std::string scoreText = "0000000";
    std::string highScoreText;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void ResetTerrain();
    void SetBonusScene();
    void SetNewScene(int indexScene);
    void AddNewTerrain(bool handleSafe);
    TrackResumePoint GetPointRunTerrain();
    void GetListCodeTerrainNow();
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    void CreateEffectAvatar(const std::string& text);
    void LoadImage(const std::string& url);

    int RunIndex() const { return runCodeTerrain_; }
    int RunFront() const { return runFront_; }
    // The chunk codes shown, in list order.
    std::vector<std::string> ActiveChunkCodes() const;

private:
    void TakeOrigins();
    CreatePoolTerrains* Pool() const;
    const std::vector<ObjectRef>* ScenePool(int scene) const;
    bool IsNormalScene(int scene) const;
    void HideShownChunks();
    void EndBonusBuildUp(bool handleSafe);
    int ChooseAlternative(const std::vector<ObjectRef>& pool, int i);
    void RunGameOverPush();
    void UpdateScore(float step);
    void UpdateHighScoreChase();

    int originMaxShowFront_ = 4;
    int originMaxShowBack_ = 4;
    bool originsTaken_ = false;
    int runFront_ = 1;
    int runCodeTerrain_ = 0;
    float pointCodeTerrain_ = 0.0f;
    float oldSpeedGame_ = 1.0f;
    int oldIndexScenesNow_ = -1;
    float pointFirst_ = 0.0f;
    float distanEffect_ = 3.0f;
    float speedEffect_ = 0.25f;
    // Long ago, so that the first effect and fetch are never taken for repeats.
    double oldTimeEffect_ = -1.0e9;
    double oldTimeLoad_ = -1.0e9;
};

// A 7-digit zero-padded score text; longer numbers stay unpadded.
std::string ScoreText(float score);

}  // namespace lw
