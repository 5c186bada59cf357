// Track laying, movement, recycling, speed ramps, score, scene switches and
// the resume point. Recycling only moves and re-activates pooled chunks.
#include "game/track/terrain_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/main_page_texts.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"
#include "game/core/scene_ports.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/terrain_information.h"

namespace lw {
namespace {

// Null both for a lost reference and for an object without the behaviour, so callers need a single
// check.
TerrainInformation* Info(const ObjectRef& ref) {
    GameObject* o = ref.Get();
    return o ? o->GetBehaviour<TerrainInformation>() : nullptr;
}

// Local z, the coordinate all the laying and recycling rules work in; a lost reference reads as 0.
float Z(const ObjectRef& ref) {
    const GameObject* o = ref.Get();
    return o ? o->LocalPosition().z : 0.0f;
}

float Length(const ObjectRef& ref) {
    const TerrainInformation* info = Info(ref);
    return info ? info->lengthTerrain : 0.0f;
}

void MoveZ(const ObjectRef& ref, float dz) {
    if (GameObject* o = ref.Get()) {
        Vec3 p = o->LocalPosition();
        p.z += dz;
        o->SetLocalPosition(p);
    }
}

void SetShown(const ObjectRef& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

std::string ScoreText(float score) {
    char text[16];
    // Pads with zeros to seven digits, so 123 becomes 0000123; a larger score simply grows wider,
    // and any int fits the buffer.
    std::snprintf(text, sizeof text, "%07d", RoundToInt(score));
    return text;
}

// The names bound here must match the strings given to Invoke and CancelInvoke below.
void TerrainController::Awake() {
    BindMethod("UpdateSpeedMap", [this] { UpdateSpeedMap(); });
    BindMethod("UpdateSpeedBack", [this] { UpdateSpeedBack(); });
}

void TerrainController::Start() { TakeOrigins(); }

// Keeps the scene's own chunk counts. It must run before SetBonusScene raises them by one, and
// only once, or the raised counts would be taken for the originals.
void TerrainController::TakeOrigins() {
    // A reset may come before the first frame; the scene's values count then too.
    if (originsTaken_) return;
    originsTaken_ = true;
    originMaxShowFront_ = maxShowTerrainFront;
    originMaxShowBack_ = maxShowTerrainBack;
    listShowTerrain.reserve(std::size_t(std::max(maxShowTerrainFront, maxShowTerrainBack)) + 2);
}

CreatePoolTerrains* TerrainController::Pool() const {
    GameObject* o = Modules::poolTerrains.Get();
    return o ? o->GetBehaviour<CreatePoolTerrains>() : nullptr;
}

// Null for a scene index outside the pool's lists, so callers can pass an unchecked index.
const std::vector<ObjectRef>* TerrainController::ScenePool(int scene) const {
    const CreatePoolTerrains* pool = Pool();
    if (!pool || scene < 0 || std::size_t(scene) >= pool->ListUseTerrain().size()) return nullptr;
    return &pool->ListUseTerrain()[std::size_t(scene)];
}

bool TerrainController::IsNormalScene(int scene) const {
    return std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), scene) != listIndexScenesNormal.end();
}

// The list must be emptied as well as hidden: AddNewTerrain places the first chunk at
// pointCodeTerrain_ only when it is empty, and otherwise joins it to the last one.
void TerrainController::HideShownChunks() {
    for (const ObjectRef& ref : listShowTerrain) SetShown(ref, false);
    listShowTerrain.clear();
}

std::vector<std::string> TerrainController::ActiveChunkCodes() const {
    std::vector<std::string> codes;
    for (const ObjectRef& ref : listShowTerrain)
        if (const TerrainInformation* info = Info(ref)) codes.push_back(info->codeTerrain);
    return codes;
}

// Returns the pool index to lay in place of `i`, or `i` itself when no alternative is wanted or
// none is free. Codes left from a resume point come first; random draws begin once they are used
// up.
int TerrainController::ChooseAlternative(const std::vector<ObjectRef>& pool, int i) {
    const TerrainInformation* info = Info(pool[std::size_t(i)]);
    if (!info) return i;
    const std::vector<std::string>& alts = info->listTerrainRan;
    int index = -1;
    if (!listCodeTerrain.empty()) {
        // The stored code is consumed whether or not it names an alternative.
        const std::size_t cut = listCodeTerrain.find(';');
        // With "a;b;c" stored, this takes "a" and leaves "b;c" for the next chunks.
        const std::string first = listCodeTerrain.substr(0, cut);
        listCodeTerrain = cut == std::string::npos ? std::string() : listCodeTerrain.substr(cut + 1);
        const auto found = std::find(alts.begin(), alts.end(), first);
        if (found != alts.end()) index = int(found - alts.begin());
    } else {
        const int r = RandomRange(0, 100);
        // A speedRanAlways of 0 or less switches this rule off; otherwise, from that speed on, an
        // alternative is chosen whatever the percentage says.
        const bool fast = info->speedRanAlways > 0.0f && Modules::speedGame >= info->speedRanAlways;
        if (!alts.empty() && (r < info->percentRan || fast)) index = RandomRange(0, int(alts.size()));
    }
    if (index < 0) return i;
    const std::string& code = alts[std::size_t(index)];
    const int count = int(pool.size());
    // An active chunk is already on the track, and laying it again would tear it out of its place.
    auto freeOfKind = [&](int j) {
        const TerrainInformation* other = Info(pool[std::size_t(j)]);
        return other && other->codeTerrain == code && !pool[std::size_t(j)]->ActiveSelf();
    };
    // The next maxShowTerrainFront indices are about to be laid: never borrowed.
    for (int j = 0; j < i; ++j)
        if (freeOfKind(j)) return j;
    // With i = 10 and maxShowTerrainFront = 4, indices 0 to 9 and 14 onward are searched, and 10
    // to 13 are left alone.
    for (int j = i + maxShowTerrainFront; j < count; ++j)
        if (freeOfKind(j)) return j;
    return i;
}

// Lays one more chunk at the growing end of the track: ahead while runFront_ is 1, behind while it
// is -1 and a bonus road is being built. It does nothing if the scene has no pool.
void TerrainController::AddNewTerrain(bool handleSafe) {
    TakeOrigins();
    const std::vector<ObjectRef>* pool = ScenePool(indexScenesNow);
    if (!pool || pool->empty()) return;
    // The backward build-up has laid index 0, so the road is complete and the run turns forward.
    if (runCodeTerrain_ < 0) {
        EndBonusBuildUp(handleSafe);
        return;
    }
    const int count = int(pool->size());
    if (runCodeTerrain_ >= count) {
        // A bonus road isn't repeated: past its last chunk nothing more is laid. Normal scenes
        // start again at index 0.
        if (Modules::useBonus) return;
        runCodeTerrain_ = 0;
    }
    // The tutorial keeps circling through the first maxShowTerrainFront chunks.
    if (Modules::gameGuide == "YES" && runCodeTerrain_ >= maxShowTerrainFront) runCodeTerrain_ = 0;
    const int i = runCodeTerrain_;
    const int chosen = runFront_ >= 1 ? ChooseAlternative(*pool, i) : i;
    const ObjectRef chunk = (*pool)[std::size_t(chosen)];
    // Advances from the planned index, not from the alternative chosen, so a borrowed chunk
    // doesn't upset the scene's order.
    runCodeTerrain_ += runFront_ >= 1 ? 1 : -1;
    TerrainInformation* info = Info(chunk);
    if (!info) return;
    float z = pointCodeTerrain_;
    if (!listShowTerrain.empty()) {
        const ObjectRef& last = listShowTerrain.back();
        // Positions are chunk centres, so neighbours stand half of each length apart. After a
        // chunk of length 40 at z 50, one of length 20 goes to 80 when laying forward and to 20
        // when laying backward.
        z = Z(last) + float(runFront_) * 0.5f * Length(last) + float(runFront_) * 0.5f * info->lengthTerrain;
    }
    chunk->SetLocalPosition(Vec3(0.0f, 0.0f, z));
    chunk->SetActive(true);
    // Restart runs on a chunk that is already placed and active.
    info->Restart(handleSafe);
    listShowTerrain.push_back(chunk);
}

// Turns the backward-built bonus road into a normal forward run. The build-up went from the last
// pool index down to 0, so the shown chunks are the first ones of the pool in descending order.
void TerrainController::EndBonusBuildUp(bool handleSafe) {
    // With indices 3, 2, 1, 0 shown, the next one to lay is 4, the size of the list.
    runCodeTerrain_ = int(listShowTerrain.size());
    // Puts index 0 at the front, since the forward rules expect the chunk nearest the hero's back
    // there.
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    // Cancelled before the speed is restored, or a pending call would add 0.75 on top of it.
    CancelInvoke("UpdateSpeedBack");
    Modules::speedGame = oldSpeedGame_;
    Modules::startBonusRoad = true;
    runFront_ = 1;
    // Lays the chunk that the interrupted call was asked for; runCodeTerrain_ is no longer
    // negative, so this doesn't come back here.
    AddNewTerrain(handleSafe);
    Modules::ShowMessageBonusRoad(2);
}

// Moves the track past the hero rather than the hero along it, then recycles at most one chunk per
// frame and updates the score.
void TerrainController::LateUpdate() {
    if (listShowTerrain.empty()) return;
    if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) {
        RunGameOverPush();
        return;
    }
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
    const GameObject* bonusBackground = Modules::panelBGEffectBonus.Get();
    // The track stands still while the bonus background is visible, until runAffterDownBonus is
    // set.
    if (bonusBackground && bonusBackground->ActiveInHierarchy() && !Modules::runAffterDownBonus) return;

    const float step =
        numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * GetWorld().GetClock().DeltaTime();
    // Forward running moves chunks toward negative z; during the bonus build-up they move the
    // other way.
    for (const ObjectRef& ref : listShowTerrain) MoveZ(ref, -float(runFront_) * step);

    // Running forward, the front chunk goes once its far end is destanShowMore behind the origin:
    // with length 40 and destanShowMore 10, at a centre of -30. Building backward, a new chunk is
    // due when the centre of the last one has come up to -destanShowMore.
    const bool recycle = runFront_ >= 1
                             ? Z(listShowTerrain.front()) <= -0.5f * Length(listShowTerrain.front()) - destanShowMore
                             : Z(listShowTerrain.back()) >= -destanShowMore;
    if (recycle) {
        // Hidden before AddNewTerrain runs, so the same chunk is free to be laid again at once.
        SetShown(listShowTerrain.front(), false);
        listShowTerrain.erase(listShowTerrain.begin());
        AddNewTerrain(true);
    }
    UpdateScore(step);
    UpdateHighScoreChase();
}

// Slides the whole track forward after a crash, once per frame, until the front chunk has moved
// more than distanEffect_ from where it stood. Setting runGameOverEffect then stops LateUpdate
// from calling this again.
void TerrainController::RunGameOverPush() {
    // The flag makes the starting point be taken once; taken every frame, the distance would never
    // add up.
    if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst_ = Z(listShowTerrain.front());
    }
    // Per frame, not scaled by frame time: the slide is a fixed 12-frame effect.
    for (const ObjectRef& ref : listShowTerrain) MoveZ(ref, speedEffect_);
    if (Z(listShowTerrain.front()) > pointFirst_ + distanEffect_) Modules::runGameOverEffect = true;
}

void TerrainController::UpdateScore(float step) {
    // Neither the tutorial nor the backward build-up earns points.
    if (Modules::gameGuide == "YES" || runFront_ < 0) return;
    // Points follow distance, not time: a step of 0.5 with pointBySpeed 2 and a multiplier of 3
    // adds 3.
    Modules::scorePlayer += step * pointBySpeed * float(Modules::xPointPlayer);
    scoreText = ScoreText(Modules::scorePlayer);
}

// Counts down to the score being chased and, once it is reached, moves on to the next friend. The
// lists are used from the back: the last entry is the one just passed, the one before it comes
// next.
void TerrainController::UpdateHighScoreChase() {
    GameObject* panel = Modules::panelHighScoreNow.Get();
    if (!panel || !panel->ActiveInHierarchy()) return;
    const float s = Modules::scorePlayer;
    const float t = Modules::totalScoreNow;
    if (s < t) {
        // At 420 points against a target of 500 the panel shows 80.
        highScoreText = std::to_string(RoundToInt(t - s));
        return;
    }
    if (Modules::fbHighScore.empty()) {
        CreateEffectAvatar(Localised("playHighScore"));
        panel->SetActive(false);
        return;
    }
    auto* name = ChildWidget<ui::Text>(panel, "TextHighScore");
    // The passed friend's name is announced before the text is overwritten with the next one.
    CreateEffectAvatar(name ? name->content : "");
    // The three lists come from a server answer: read them only where all three reach.
    const std::size_t count = std::min({Modules::fbHighScore.size(), Modules::fbAvatarEnemy.size(),
                                        Modules::fbNameEnemy.size()});
    // Fewer than two complete entries means nobody is left to chase.
    if (count < 2) {
        panel->SetActive(false);
    } else {
        // The next friend to chase takes the panel, with the blank picture until theirs arrives.
        if (auto* avatar = ChildWidget<ui::Image>(panel, "Avatar")) avatar->sprite = Modules::iconAvatarNull;
        LoadImage(Modules::fbAvatarEnemy[count - 2]);
        if (name) {
            name->content = Modules::fbNameEnemy[count - 2];
            for (char& c : name->content) c = char(std::toupper(static_cast<unsigned char>(c)));
        }
        Modules::totalScoreNow = Modules::fbHighScore[count - 2];
    }
    // The passed friend leaves all three lists. These two may be shorter than the scores and are
    // checked for emptiness; fbHighScore is known to have an entry here.
    for (auto* list : {&Modules::fbAvatarEnemy, &Modules::fbNameEnemy})
        if (!list->empty()) list->pop_back();
    Modules::fbHighScore.pop_back();
}

void TerrainController::CreateEffectAvatar(const std::string& text) {
    const double now = GetWorld().GetClock().Time();
    // Calls within 0.2 s of the last accepted one are dropped, not queued.
    if (now - oldTimeEffect_ < 0.2) return;
    oldTimeEffect_ = now;
    if (ScenePorts* ports = CurrentPorts(); ports && ports->createEffectAvatar) ports->createEffectAvatar(text);
}

void TerrainController::LoadImage(const std::string& url) {
    const double now = GetWorld().GetClock().Time();
    // Uses its own timer, so an announcement in the same frame doesn't block the picture.
    if (now - oldTimeLoad_ < 0.2) return;
    oldTimeLoad_ = now;
    if (ScenePorts* ports = CurrentPorts(); url != "Null" && ports && ports->loadAvatar) ports->loadAvatar(url);
}

// Adds stepSpeedMove every timeChangeSpeed while playing; in other states it only reschedules
// itself, so the ramp goes on when play resumes.
void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame == StatusGame::play) {
        if (Modules::speedGame > Modules::maxSpeedGame) {
            Modules::speedGame = Modules::maxSpeedGame;
            // Returning without Invoke ends the ramp until ResetTerrain starts it again. The limit
            // is tested before the addition, so the speed can stand up to one step above it until
            // the next call.
            return;
        }
        Modules::speedGame += stepSpeedMove;
    }
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Brings the speed up after SetBonusScene has stopped the track: from 0 it takes 14 calls, a
// quarter second apart, to reach 10.5 and stop.
void TerrainController::UpdateSpeedBack() {
    Modules::speedGame += 0.75f;
    if (Modules::speedGame < 10.0f) Invoke("UpdateSpeedBack", 0.25);
}

// Lays the track afresh from the resume point held in Modules. Everything AddNewTerrain reads
// (scene, index, position, codes, direction) must be set before the loop at the end.
void TerrainController::ResetTerrain() {
    TakeOrigins();
    CancelInvoke("UpdateSpeedBack");
    // Without this, a reset during a run would leave the old ramp going beside the one started
    // below.
    CancelInvoke("UpdateSpeedMap");
    oldIndexScenesNow_ = -1;
    SetShown(Modules::panelFakeCity, true);
    maxShowTerrainFront = originMaxShowFront_;
    maxShowTerrainBack = originMaxShowBack_;
    // The stored point is only trusted inside the scene lists.
    indexScenesNow = Modules::indexTypeTerrain;
    // A stored bonus scene is also replaced here, as only normal scenes can be resumed.
    if (!IsNormalScene(indexScenesNow))
        indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
    const std::vector<ObjectRef>* pool = ScenePool(indexScenesNow);
    runCodeTerrain_ = Modules::indexRunTerrain;
    // A negative index counts as "start from the beginning", which is what GetPointRunTerrain
    // yields when it finds no suitable chunk.
    if (!pool || runCodeTerrain_ < 0 || runCodeTerrain_ >= int(pool->size())) runCodeTerrain_ = 0;
    pointCodeTerrain_ = std::isfinite(Modules::pointRunTerrain) ? Modules::pointRunTerrain : 0.0f;
    listCodeTerrain = Modules::listCodeTerrain;
    runFront_ = 1;
    HideShownChunks();
    // Only the first chunk is restarted with handleSafe false.
    for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(k != 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Switches to another scene during a run. When a bonus scene is being left, the scene remembered
// by SetBonusScene wins over `indexScene`; otherwise a negative `indexScene` asks for a random
// normal scene.
void TerrainController::SetNewScene(int indexScene) {
    TakeOrigins();
    // A bonus road given up while it was still being laid gives its speed back.
    CancelInvoke("UpdateSpeedBack");
    // runFront_ is still negative only if EndBonusBuildUp has not run, in which case the old speed
    // hasn't been restored yet.
    if (runFront_ < 0) Modules::speedGame = oldSpeedGame_;
    SetShown(Modules::panelFakeCity, true);
    maxShowTerrainFront = originMaxShowFront_;
    maxShowTerrainBack = originMaxShowBack_;
    runFront_ = 1;
    HideShownChunks();
    const int previous = indexScenesNow;
    int scene = indexScene;
    if (oldIndexScenesNow_ != -1) {
        scene = oldIndexScenesNow_;
        oldIndexScenesNow_ = -1;
    }
    if (scene < 0) {
        // Drawing "until it differs" never ends without another normal scene.
        const bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                          [previous](int s) { return s != previous; });
        scene = previous;
        while (another && scene == previous)
            scene = listIndexScenesNormal[std::size_t(RandomRange(0, int(listIndexScenesNormal.size())))];
    }
    indexScenesNow = scene;
    pointCodeTerrain_ = 0.0f;
    listCodeTerrain.clear();
    for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(true);
}

// Stops the track and lays a random bonus scene backward from its last chunk, so the road can roll
// in from behind. AddNewTerrain ends this phase when the index falls below 0.
void TerrainController::SetBonusScene() {
    TakeOrigins();
    if (listIndexScenesBonus.empty()) {
        LogWarn("track: no bonus scene to switch to");
        return;
    }
    SetShown(Modules::panelFakeCity, false);
    maxShowTerrainFront = originMaxShowFront_ + 1;
    maxShowTerrainBack = originMaxShowBack_ + 1;
    // Saved before the speed is zeroed; EndBonusBuildUp or SetNewScene puts it back.
    oldSpeedGame_ = Modules::speedGame;
    Modules::speedGame = 0.0f;
    runFront_ = -1;
    HideShownChunks();
    // Remembered so that the next SetNewScene returns to the scene the bonus interrupted.
    oldIndexScenesNow_ = indexScenesNow;
    indexScenesNow = listIndexScenesBonus[std::size_t(RandomRange(0, int(listIndexScenesBonus.size())))];
    const std::vector<ObjectRef>* pool = ScenePool(indexScenesNow);
    runCodeTerrain_ = pool ? int(pool->size()) - 1 : -1;
    pointCodeTerrain_ = 0.0f;
    listCodeTerrain.clear();
    for (int k = 0; k < maxShowTerrainBack; ++k) AddNewTerrain(true);
    // The road stays still for timeShowChest, then UpdateSpeedBack sets it moving.
    Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

// Appends the shown codes in track order, joined by semicolons, the form ChooseAlternative takes
// apart. It doesn't clear the list, so the caller must.
void TerrainController::GetListCodeTerrainNow() {
    for (const ObjectRef& ref : listShowTerrain) {
        const TerrainInformation* info = Info(ref);
        if (!info) continue;
        if (!listCodeTerrain.empty()) listCodeTerrain += ';';
        listCodeTerrain += info->codeTerrain;
    }
}

// Works out where a later run can take up the track. If the chunks at the hero suit the menu, the
// exact spot and its codes are kept; otherwise it falls back to an earlier chunk. As a side
// effect, a normal scene's listCodeTerrain is rewritten.
TrackResumePoint TerrainController::GetPointRunTerrain() {
    TrackResumePoint point;
    // In a bonus scene only the pending codes are filled in.
    if (!IsNormalScene(indexScenesNow)) {
        point.pendingCodes = listCodeTerrain;
        return point;
    }
    const ScenePorts* ports = CurrentPorts();
    const float ground = ports && ports->heroGroundNear ? ports->heroGroundNear() : 0.0f;
    listCodeTerrain.clear();
    const std::vector<ObjectRef>* pool = ScenePool(indexScenesNow);
    const int poolCount = pool ? int(pool->size()) : 0;
    // Steps back from the next index to the first chunk shown: next 7 with 3 shown gives 4. Next 1
    // gives -2, which wraps to 18 in a pool of 20, or to 1 in the tutorial's circle of 3.
    int r = runCodeTerrain_ - maxShowTerrainFront;
    if (r < 0) r += Modules::gameGuide == "YES" ? maxShowTerrainFront : poolCount;
    point.sceneIndex = float(indexScenesNow);
    point.runIndex = float(r);
    point.groundHeight = ground;
    const auto finish = [&](float depth) {
        point.depth = depth;
        point.pendingCodes = listCodeTerrain;
        return point;
    };
    if (listShowTerrain.empty()) return finish(0.0f);
    if (listShowTerrain.size() == 1) {
        GetListCodeTerrainNow();
        return finish(Z(listShowTerrain[0]));
    }
    const TerrainInformation* first = Info(listShowTerrain[0]);
    const TerrainInformation* second = Info(listShowTerrain[1]);
    const bool firstMenu = first && first->supportMenu;
    const bool secondMenu = second && second->supportMenu;
    // A second chunk without menu support is accepted if its near edge is still at least
    // destanShowMore ahead of the origin: with length 40 and destanShowMore 10, from z 30 on.
    if (firstMenu && (secondMenu || Z(listShowTerrain[1]) >= 0.5f * Length(listShowTerrain[1]) + destanShowMore)) {
        GetListCodeTerrainNow();
        return finish(Z(listShowTerrain[0]));
    }
    // From here on the exact spot is given up, so depth and ground height are both 0.
    point.groundHeight = 0.0f;
    if (firstMenu) {
        GetListCodeTerrainNow();
        return finish(0.0f);
    }
    // Alternatives are drawn afresh from an earlier chunk that can start the menu.
    int found = -1;
    // Searches backward for the nearest earlier chunk that supports the menu. The upper bound
    // keeps the index inside the pool, and with no pool the loop never runs. The codes stay empty,
    // as they belonged to the chunks given up.
    for (int j = std::min(r - 1, poolCount - 1); j >= 0 && found < 0; --j) {
        const TerrainInformation* info = Info((*pool)[std::size_t(j)]);
        if (info && info->supportMenu) found = j;
    }
    point.runIndex = float(found);
    return finish(0.0f);
}

}  // namespace lw
