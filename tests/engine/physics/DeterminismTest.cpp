// The same scene run twice gives the same poses to the bit: nothing in the frame loop depends on
// addresses, wall-clock time or unordered containers.

#include "engine/backend/null/Headless.h"
#include "scenes/PlankScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace engine;

namespace {

uint64_t HashPoses(Engine& e) {
    uint64_t h = 1469598103934665603ull; // FNV-1a over every root's pose bits
    auto mix = [&](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (Transform* root : e.AllRoots()) {
        Vector3 p = root->position();
        Quaternion q = root->rotation();
        mix(p.x), mix(p.y), mix(q.z), mix(q.w);
    }
    return h;
}

uint64_t RunGrid(int frames) {
    Headless h;
    scenes::AddCameraAndWalls(h.engine());
    scenes::SeparateBarLayers();
    for (const scenes::PlankSpec& spec : scenes::GridPlanks(50))
        scenes::AddPlank(h.engine(), spec);
    // Heap noise between the runs shifts every address.
    std::vector<std::unique_ptr<char[]>> noise;
    for (int i = 0; i < 37; ++i)
        noise.push_back(std::make_unique<char[]>(static_cast<size_t>(i) * 97));
    h.Frames(frames);
    return HashPoses(h.engine());
}

} // namespace

TEST(DeterminismTest, SamePlankSceneGivesTheSamePosesTwice) {
    const uint64_t first = RunGrid(90);
    EXPECT_EQ(first, RunGrid(90));
    EXPECT_NE(first, RunGrid(89)) << "the hash sees the planks move";
}
