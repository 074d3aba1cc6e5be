// A page that draw.io saved compressed plays exactly like its plain twin.

#include "gameplay/Bar.h"
#include "gameplay/GameManager.h"
#include "scenes/game/GameFixture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

using namespace scenes;

namespace {

// Plays one level from a plain and a compressed draw.io document and compares the results.
// ReadFixture loads the text, and Play starts a fresh game on it, records the pieces with
// Describe, makes a fixed series of moves and takes a hash of the final poses. The pieces are
// recorded before the moves, so a difference in building shows apart from one in movement.
std::string ReadFixture(const std::string& name) {
    // The path is built from the source directory, so the working directory does not matter. A
    // file that cannot be opened yields empty text.
    std::ifstream in(std::string(BOLTWOOD_SOURCE_DIR) + "/tests/support/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every piece the stage was built into: its cell, kind, place, turn, layer and hole markers.
std::vector<std::string> Describe(const GameFixture& fixture) {
    std::vector<std::string> pieces;
    for (const LevelObjectRef& ref : fixture.game().levelObjects) {
        const ILevelObject* piece = ref.get();
        if (!piece) continue;
        const engine::Transform& t = piece->gameObject().transform();
        // Rounding to fixed decimals keeps tiny float noise out of the comparison.
        std::string line = fmt::format(
            "{} {} ({:.4f}, {:.4f}) {:.3f} layer {}", piece->xmlObjectId(), typeid(*piece).name(),
            t.position().x, t.position().y, t.eulerAngles().z, piece->gameObject().layer());
        if (const auto* bar = dynamic_cast<const Bar*>(piece)) {
            // The count includes null markers, which the loop below skips.
            line += fmt::format(" holes {}", bar->holes.size());
            for (const auto& marker : bar->holes)
                if (marker)
                    line += fmt::format(" ({:.4f}, {:.4f})", marker->transform().position().x,
                                        marker->transform().position().y);
        }
        pieces.push_back(std::move(line));
    }
    return pieces;
}

struct Played {
    std::vector<std::string> pieces;
    uint64_t poses = 0;
};

Played Play(const std::string& document) {
    GameFixtureOptions options;
    // A level takes two stage entries, so the document is given twice.
    options.stages = {document, document};
    options.values = SceneValues{120, -1};
    GameFixture fixture(options);
    EXPECT_FALSE(fixture.game().LevelLoadFailed());
    Played played{Describe(fixture), 0};
    fixture.Play({PickBolt("b2"), TapHole("h1"), Wait(2)});
    played.poses = fixture.PoseHash();
    return played;
}

} // namespace

TEST(DocumentFormsTest, ACompressedPageBuildsTheSamePiecesAsItsPlainTwin) {
    const std::string plain = ReadFixture("small.drawio");
    const std::string compressed = ReadFixture("small_compressed.drawio");
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(compressed.find("<mxGraphModel"), std::string::npos)
        << "the twin really is compressed";

    const Played fromPlain = Play(plain);
    const Played fromCompressed = Play(compressed);
    // The fixed count keeps two equally empty lists from passing as equal.
    ASSERT_EQ(fromPlain.pieces.size(), 7u);
    EXPECT_EQ(fromCompressed.pieces, fromPlain.pieces);
    EXPECT_EQ(fromCompressed.poses, fromPlain.poses) << "and they move alike";
}
