#include "engine/backend/sdl/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using engine::WorkerPool;

TEST(WorkerPool, EveryPartRunsOnceWhateverTheNumberOfPartsFromJobToJob) {
    WorkerPool pool(4);
    ASSERT_EQ(pool.threads(), 4);
    // Jobs that grow and shrink, so that a thread late from one job would meet the next.
    for (int round = 0; round < 300; ++round) {
        const int parts = 1 + (round * 7) % 23;
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
        pool.Run(parts, [&](int part) { runs[static_cast<size_t>(part)].fetch_add(1); });
        for (int i = 0; i < parts; ++i)
            ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "round " << round << " part " << i;
    }
}
