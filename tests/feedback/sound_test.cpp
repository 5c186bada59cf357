// Sound recipes and the effect player: synthesis, recipe errors, the shipped
// recipe file, the pooled players and the rising coin pitch series.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/core/sound_library.h"
#include "game/core/sound_synth.h"
#include "tests/feedback/feedback_fixture.h"

namespace lw::test {
namespace {

// Wraps one recipe in the smallest valid document and returns it by value, because the parsed
// document is a temporary that ends with the statement.
SoundRecipe Recipe(const char* text) {
    return ParseSoundRecipes(JsonDocument::Parse(std::string(R"({"sounds": {"s": )") + text + "}}", "t.json"))
        .sounds.at("s");
}

// At 1000 samples a second an index is a time in milliseconds: 0.5 s gives 500 samples, and both
// voices sound from 250 to about 450. Attack and release are 0, so full level is there right from
// the start.
TEST(SoundSynth, PartsStartOnTimeAndTheMixNeverWraps) {
    const auto samples = Synthesise(
        Recipe(R"({"length": 0.5, "parts": [
            {"wave": "square", "start": 0.25, "length": 0.2, "volume": 0.9, "attack": 0, "release": 0},
            {"wave": "square", "start": 0.25, "length": 0.2, "volume": 0.9, "attack": 0, "release": 0}]})"),
        1000);
    ASSERT_EQ(samples.size(), 500u);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 250, [](auto s) { return s == 0; }));
    // Two voices at 0.9 each sum to 1.8: clamped to full scale, not wrapped to the other sign.
    EXPECT_EQ(samples[251], 32767);
    // Starts two samples after the nominal end at 450, which leaves room for rounding at the edge.
    EXPECT_TRUE(std::all_of(samples.begin() + 452, samples.end(), [](auto s) { return s == 0; }));
}

// Each note lasts 0.1 s, or 100 samples, so the three ranges below are note, rest and note. The -1
// keeps its place in time rather than being skipped.
TEST(SoundSynth, NoteSequencesRestOnNegativeNotes) {
    const auto samples = Synthesise(
        Recipe(R"({"length": 0.3, "parts": [{"wave": "saw", "notes": [69, -1, 81], "step": 0.1, "attack": 0, "release": 0}]})"),
        1000);
    // One sample above 1000 is enough, since a saw wave also passes through zero while it sounds.
    auto loud = [&](int from, int to) {
        return std::any_of(samples.begin() + from, samples.begin() + to, [](auto s) { return std::abs(s) > 1000; });
    };
    EXPECT_TRUE(loud(0, 100));
    EXPECT_FALSE(loud(100, 200));
    EXPECT_TRUE(loud(200, 300));
}

// The second field is the path the error must point to, down to the part and the key where there
// is one.
struct BadRecipe {
    const char* json;
    const char* where;
};

// A misspelt key such as "volum" must be refused rather than ignored, or the recipe would play
// with a default and nobody would notice. The last row has a field that names a sound the document
// does not define.
TEST(SoundSynth, MistakesNameTheFileAndThePlace) {
    const BadRecipe cases[] = {
        {R"({})", "/sounds"},
        {R"({"sounds": {"a": {"parts": []}}})", "/sounds/a"},
        {R"({"sounds": {"a": {"length": 1, "parts": [{"wave": "hum"}]}}})", "/sounds/a/parts/0/wave"},
        {R"({"sounds": {"a": {"length": 1, "parts": [{"freq": [0, 100]}]}}})", "/sounds/a/parts/0/freq"},
        {R"({"sounds": {"a": {"length": 1, "parts": [{"volum": 1}]}}})", "/sounds/a/parts/0/volum"},
        {R"({"sounds": {"a": {"length": 1, "parts": [{"notes": [60], "step": 0}]}}})", "/sounds/a/parts/0"},
        {R"({"sounds": {}, "fields": {"audioButton": "nothing"}})", "/fields/audioButton"},
    };
    for (const auto& c : cases) {
        try {
            ParseSoundRecipes(JsonDocument::Parse(c.json, "sounds.json"));
            // Reached only if parsing did not throw. An exception of another type passes the catch
            // below and fails the test as well.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const ContentError& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test: file,
            // line, path, then free text. The line is 1 in each case because the documents have no
            // line breaks.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("sounds.json:1: ") + c.where + ": ", 0), 0u) << e.what();
        }
    }
}

// The lookup has two steps: an audio field gives a sound name, and that name gives the clip. A
// field missing from the recipe file, or one whose sound has no clip, would leave that moment of
// the game silent.
TEST(SoundLibrary, ShippedRecipesGiveEveryAudioFieldAClip) {
    AudioDevice off(false);
    SoundLibrary library;
    library.Load(off, SourceDir() / "content" / "sounds" / "sounds.json");
    const char* fields[] = {"audioBackgrond", "audioRoadBonus", "audioButton", "audioTapPlay", "audioOpenBox",
                            "audioSwipeMove", "audioSwipeUp", "audioSwipeDown", "audioUpSkis", "audioCollider",
                            "audioColliderDie", "audioSurprise", "audioShowMessage", "audioRocket", "audioCable",
                            "audioTrapoline", "audioBrokenGlass", "audioParReborn", "audioParColSkis",
                            "audioBonusText", "audioEatBonusBox", "audioPoStart", "audioPoNear", "audioPoFar"};
    for (const char* field : fields) {
        const auto it = library.Fields().find(field);
        // Stops the test here, as the iterator is dereferenced on the next line.
        ASSERT_NE(it, library.Fields().end()) << field;
        EXPECT_TRUE(library.Clip(it->second)) << field;
    }
    // The track plays these by name.
    EXPECT_TRUE(library.Clip("eatCoin"));
    EXPECT_TRUE(library.Clip("eatItem"));
    EXPECT_THROW(library.Load(off, "/nonexistent/sounds.json"), ContentError);
}

// Three pooled players sit on a silent device, and the shipped recipes are loaded into the shared
// library. The tests play through Modules and then inspect the pooled source for pitch and clip.
class EffectPlayer : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ResetModules();
        SaveLoadData::UseStore(nullptr);
        GameSounds().Load(device, SourceDir() / "content" / "sounds" / "sounds.json");
        CreateAudioPool(world.Create("Camera"), device, 3);
        world.Step(0.3);  // the game clock away from 0
    }
    // The library is shared between tests while the device belongs to this fixture, so the clips
    // are dropped before their device goes.
    void TearDown() override { GameSounds().Clear(); }
    AudioSource& Source(int i) { return Modules::audioSource[std::size_t(i)]->GetBehaviour<AudioPlayer>()->source; }
    AudioDevice device{false};
};

// Each coin adds 0.04 to the pitch, from 0.75 up to a ceiling of 0.95, which the sixth reaches and
// later ones keep. The coins come 0.2 s apart, inside the half second that keeps the series going.
TEST_F(EffectPlayer, CoinsCloseTogetherRiseInPitchAndAPauseStartsAgain) {
    const float expected[] = {0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.95f};
    for (float pitch : expected) {
        ASSERT_TRUE(Modules::PlayAudioClipFree("eatCoin", true));
        EXPECT_NEAR(Modules::pitchCoin, pitch, 1e-5f);
        EXPECT_NEAR(Source(0).Pitch(), pitch, 1e-5f) << "a silent device still takes the pitch";
        world.Step(0.2);
    }
    world.Step(0.05);
    EXPECT_TRUE(Modules::PlayAudioClipFree("eatCoin", true)) << "0.25 s after the last coin";
    // Only 0.05 s after the coin just played, so this one is dropped and the call returns false.
    world.Step(0.05);
    EXPECT_FALSE(Modules::PlayAudioClipFree("eatCoin", true)) << "at most one coin sound per 0.1 s";
    world.Step(0.3);  // a single frame advances at most 1/3 s
    // Together with the 0.05 s above, 0.65 s have passed since the last coin that sounded.
    world.Step(0.3);
    ASSERT_TRUE(Modules::PlayAudioClipFree("eatCoin", true));
    EXPECT_NEAR(Modules::pitchCoin, 0.75f, 1e-5f) << "half a second of quiet starts the series again";
}

// The series is timed on the game clock. The 2 s step at scale 0 adds nothing to it, so the gap
// counts as 0.2 s and the second coin gets 0.75 + 0.04.
TEST_F(EffectPlayer, PausedClockHoldsTheCoinSeries) {
    ASSERT_TRUE(Modules::PlayAudioClipFree("eatCoin", true));
    world.GetClock().SetTimeScale(0.0);
    world.Step(2.0);
    world.GetClock().SetTimeScale(1.0);
    world.Step(0.2);
    ASSERT_TRUE(Modules::PlayAudioClipFree("eatCoin", true));
    EXPECT_NEAR(Modules::pitchCoin, 0.79f, 1e-5f) << "the pause does not count as quiet";
}

// The button sound lands on the same player that the coin left at 0.75, so the pitch has to be set
// for every sound and not only for coins.
TEST_F(EffectPlayer, OtherSoundsPlayAtNormalPitchAndRespectTheSetting) {
    ASSERT_TRUE(Modules::PlayAudioClipFree("eatCoin", true));
    ASSERT_TRUE(Modules::PlayAudioClipFree("button", false));
    EXPECT_FLOAT_EQ(Source(0).Pitch(), 1.0f);
    EXPECT_EQ(Source(0).Clip(), GameSounds().Clip("button"));
    EXPECT_FALSE(Modules::PlayAudioClipFree("", false));
    EXPECT_FALSE(Modules::PlayAudioClipFree("noSuchSound", false));
    Modules::volumeAction = 0;
    EXPECT_FALSE(Modules::PlayAudioClipFree("button", false));
    // Sound is switched on again so that the empty pool is the only reason left for the refusal
    // below.
    Modules::volumeAction = 1;
    Modules::audioSource.clear();
    EXPECT_FALSE(Modules::PlayAudioClipFree("button", false)) << "an empty pool plays nothing";
}

// A background volume of 0 still attaches a looping player and merely silences it. The second call
// swaps the clip and volume on that same player, so two tracks never overlap on one object.
TEST_F(EffectPlayer, MusicLoopsOnTheObjectAtTheBackgroundVolume) {
    GameObject& camera = world.Create("MusicCamera");
    // The loop call is given no device, so it has to come from Modules.
    Modules::audioDevice = &device;
    Modules::volumeBackground = 0;
    Modules::PlayAudioClipLoop("music", &camera);
    auto* player = camera.GetBehaviour<AudioPlayer>();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->source.Loop());
    EXPECT_FLOAT_EQ(player->source.Volume(), 0.0f);
    Modules::volumeBackground = 1;
    Modules::PlayAudioClipLoop("musicBonus", &camera);
    EXPECT_EQ(camera.GetBehaviour<AudioPlayer>(), player) << "one player per object";
    EXPECT_FLOAT_EQ(player->source.Volume(), 1.0f);
    EXPECT_EQ(player->source.Clip(), GameSounds().Clip("musicBonus"));
    // Modules is static and outlives the fixture's device, so the pointer must not stay behind.
    Modules::audioDevice = nullptr;
}

}  // namespace
}  // namespace lw::test
