// The content loader refuses broken chunk and scene files with a message
// that names the file and the line.
#include <gtest/gtest.h>

#include "game/track/chunk_content.h"
#include "tests/track/track_fixture.h"

namespace lw::test {
namespace {

// Feeds short broken texts to ParseChunk and ParseScenes and expects a ContentError for each.
// Chunk mistakes are rows of a table, each checked for the place its message starts with and for
// part of its reason. Scene mistakes also need parsed templates, which Chunks supplies, because
// scene lists refer to chunks by code.
struct BrokenChunk {
    const char* text;
    const char* where;    // "file:line"
    const char* message;  // part of the message
};

// Each row runs as a test of its own, so one accepted text does not keep the rest from being
// checked.
class BrokenChunkFile : public ::testing::TestWithParam<BrokenChunk> {};

TEST_P(BrokenChunkFile, NamesFileAndLine) {
    const BrokenChunk& c = GetParam();
    try {
        ParseChunk(c.text, "broken.chunk");
        // Reached only when the parser returns normally. FAIL records the failure and leaves the
        // test without throwing, so the handler below does not swallow it.
        FAIL() << "accepted:\n" << c.text;
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(c.where, 0), 0u) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

// Lines count from 1, and comments and blank lines count too. Positions run from the chunk's
// middle, so length 40 allows z from -20 to 20: z=25 is outside, and five coins from 10 in steps
// of 3 end at 10 + 4 * 3 = 22. The trap at 15 starts inside, but its length carries it past the
// end. Rows on alternatives need the whole chunk, since an id may be named before or after its
// object.
INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenChunkFile,
    ::testing::Values(
        BrokenChunk{"", "broken.chunk:1:", "empty"},
        BrokenChunk{"length 40\nchunk A00\n", "broken.chunk:1:", "must start with"},
        BrokenChunk{"# title\nchunk A00\nsides\n", "broken.chunk:3:", "\"length\" must come before"},
        BrokenChunk{"chunk A00\n", "broken.chunk:1:", "missing \"length\""},
        BrokenChunk{"chunk A00\nlength forty\n", "broken.chunk:2:", "not a number"},
        BrokenChunk{"chunk A00\nlength 40\n\nlow lane=2 z=0\n", "broken.chunk:4:", "lane must be from -1 to 1"},
        BrokenChunk{"chunk A00\nlength 40\nlow lane=0 z=25\n", "broken.chunk:3:", "outside the chunk"},
        BrokenChunk{"chunk A00\nlength 40\nlow lane=0 speed=1\n", "broken.chunk:3:", "no field \"speed\""},
        BrokenChunk{"chunk A00\nlength 40\nitem lamp lane=0\n", "broken.chunk:3:", "unknown item type"},
        BrokenChunk{"chunk A00\nlength 40\nbridge lane=0\n", "broken.chunk:3:", "unknown keyword"},
        BrokenChunk{"chunk A00\nlength 40\ncoins lane=0 z=10 count=5 step=3\n", "broken.chunk:3:", "past the chunk"},
        BrokenChunk{"chunk A00\nlength 40\nlow lane=0 other=x\n", "broken.chunk:3:", "no object has id"},
        BrokenChunk{"chunk A00\nlength 40\nlow lane=0 id=x other=x\n", "broken.chunk:3:", "must be a stand-by"},
        BrokenChunk{"chunk A00\nlength 40\nlow lane=0 id=x standby=yes\n", "broken.chunk:3:", "nobody's alternative"},
        BrokenChunk{"chunk A00\nlength 40\nlow id=x\nhigh id=x\n", "broken.chunk:4:", "used twice"},
        BrokenChunk{"chunk A00\nlength 40\npercentRan 101\n", "broken.chunk:3:", "from 0 to 100"},
        BrokenChunk{"chunk A00\nlength 40\nlow lane=0 z\n", "broken.chunk:3:", "expected key=value"},
        BrokenChunk{"chunk A00\nlength 40\ntrap lane=0 z=0\n", "broken.chunk:3:", "bonus-road chunks"},
        BrokenChunk{"chunk A00\nlength 40\nitem boxBonus lane=0\n", "broken.chunk:3:", "bonus-road chunks"},
        BrokenChunk{"chunk X00\nlength 40\nbonus yes\ntrap lane=0 z=15 length=12\n", "broken.chunk:4:",
                    "past the chunk's ends"},
        BrokenChunk{"chunk X00\nlength 40\nbonus yes\ntrap lane=0 show=50\n", "broken.chunk:4:", "no field \"show\""},
        BrokenChunk{"chunk X00\nlength 40\nsides\nbonus yes\n", "broken.chunk:4:", "before the objects"},
        BrokenChunk{"chunk A00\nlength 40\nalwaysFromSpeed 1.2\nlow lane=0\n", "broken.chunk:3:", "needs \"alternatives\""},
        BrokenChunk{"chunk A00\nlength 40\nalternatives A01\nalwaysFromSpeed 0\n", "broken.chunk:4:", "must be positive"},
        BrokenChunk{"chunk A00\nlength 40\nscenery moon\n", "broken.chunk:3:", "city, yard or town"}));

// Gives one template per code, in the order passed, and keeps duplicates, which the last test
// relies on.
std::vector<ChunkTemplate> Chunks(std::initializer_list<const char*> codes) {
    std::vector<ChunkTemplate> chunks;
    for (const char* code : codes) chunks.push_back(ParseChunk(PlainChunk(code), std::string(code) + ".chunk"));
    return chunks;
}

TEST(Loader, SceneCodesMustNameTemplates) {
    try {
        // The second line uses known codes only, so the error has to point at the third, where Q9
        // stands.
        ParseScenes("maxShowTerrainFront 1\nnormal A B\nnormal A Q9\n", "scenes.txt", Chunks({"A", "B"}));
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "scenes.txt:3: unknown chunk code \"Q9\"");
    }
}

// A and B both exist, so an unknown code cannot be the reason for a refusal. The second case shows
// that the scene must be longer than the front count: two chunks are not enough for 2.
TEST(Loader, RefusesSceneListsThatCannotRun) {
    const struct {
        const char* scenes;
        const char* message;
    } cases[] = {
        {"bonus A\n", "no normal scene"},
        {"maxShowTerrainFront 2\nnormal A B\n", "needs more chunks than maxShowTerrainFront"},
        {"maxShowTerrainFront 0\nnormal A B\n", "from 1 to 20"},
        {"speed 3\n", "unknown keyword"},
    };
    for (const auto& c : cases) {
        try {
            ParseScenes(c.scenes, "scenes.txt", Chunks({"A", "B"}));
            // Unlike FAIL, this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.scenes;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Loader, ChunkAlternativesAndCodesAreChecked) {
    std::vector<ChunkTemplate> chunks = Chunks({"A", "B"});
    // A chunk is parsed without knowledge of the others, so a missing alternative can only be
    // noticed in ParseScenes, which sees the whole set.
    chunks[0].alternatives = {"Z"};
    // Only the exception's type is checked, and a scene too short for maxShowTerrainFront raises
    // the same one. Six entries are listed to stay clear of that rule.
    EXPECT_THROW(ParseScenes("normal A B B B B B\n", "scenes.txt", chunks), ContentError);
    // Two templates with one code would leave it open which of them the scene means.
    chunks = Chunks({"A", "A"});
    EXPECT_THROW(ParseScenes("normal A A A A A A\n", "scenes.txt", chunks), ContentError);
}

}  // namespace
}  // namespace lw::test
