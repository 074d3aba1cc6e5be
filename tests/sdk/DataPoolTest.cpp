/*
 * Exercises a keyed store of values, the locks that guard its keys, the file it is saved in and a
 * queue with a limit. The pool is one shared instance that keeps values as text and reads them as
 * the type asked for, so a value can be present for one type and absent for another. Restart and
 * Stop from the fixture stand for the next run and for shutdown. The lock tests order their
 * threads by joins and held locks instead of waiting for a time.
 */
#include "SdkFixture.h"

#include "sdk/core/FDataPool.h"
#include "sdk/core/FFile.h"
#include "sdk/core/FQueue.h"
#include "sdk/core/LockMap.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Orvane::FDataPool;
using Orvane::Json;
using sdktest::SdkFixture;

class DataPoolTest : public SdkFixture {};

TEST_F(DataPoolTest, ManyThreadsComputingOnTheSameKeysGiveExactTotals) {
    FDataPool& pool = FDataPool::Instance();
    constexpr int kThreads = 8, kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&pool, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Spreads the rounds over three keys, so that threads meet on the same key while
                // others are in use. Their sum must be 8 * 2000 = 16000, and a lost update would
                // make it smaller.
                const std::string key = "counter" + std::to_string(i % 3);
                pool.Compute<int>(key, [](bool has, std::optional<int> old) -> std::optional<int> {
                    return (has ? *old : 0) + 1;
                });
                // A compound value updated by read-modify-write under the key's lock.
                pool.Compute<Json>("sums",
                                   [t](bool has, std::optional<Json> old) -> std::optional<Json> {
                                       // The threads share this one object, each counting under
                                       // its own name. Writing back a stale copy would undo
                                       // another thread's count, which the check per thread would
                                       // show.
                                       Json sums = has ? *old : Json::object();
                                       const std::string name = "t" + std::to_string(t);
                                       sums[name] = sums.value(name, 0) + 1;
                                       return sums;
                                   });
            }
        });
    for (auto& th : threads)
        th.join();
    int total = 0;
    for (int k = 0; k < 3; ++k)
        total += pool.GetOrDefault<int>("counter" + std::to_string(k), 0);
    EXPECT_EQ(total, kThreads * kRounds);
    const Json sums = pool.GetOrDefault<Json>("sums", Json::object());
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(sums.value("t" + std::to_string(t), 0), kRounds) << t;
}

TEST_F(DataPoolTest, TheKeyLockIsReentrantForItsOwnerAndExcludesOthers) {
    FDataPool& pool = FDataPool::Instance();
    auto held = pool.Lock("k");
    // The owner may take the key again, and may compute on it while holding it.
    pool.Compute<int>("k", [&](bool, std::optional<int>) -> std::optional<int> {
        // This stores 5 while the computation is still running. The callback then reads it and
        // returns 6, which is stored last and replaces it.
        pool.Save("k", 5);
        return pool.GetOrDefault<int>("k", 0) + 1;
    });
    EXPECT_EQ(pool.GetOrDefault<int>("k", 0), 6);

    Orvane::LockMap<std::string> locks;
    auto mine = locks.Lock("a");
    auto again = locks.TryLock("a");
    EXPECT_TRUE(again);
    bool otherGot = true;
    // Tried from another thread, because this one owns the key and would get it again. A token
    // that was obtained is a temporary and gives the key back at once.
    std::thread([&] { otherGot = static_cast<bool>(locks.TryLock("a")); }).join();
    EXPECT_FALSE(otherGot);
    again.Release();
    std::thread([&] { otherGot = static_cast<bool>(locks.TryLock("a")); }).join();
    EXPECT_FALSE(otherGot) << "one release of two leaves the key held";
    // The key was taken twice and released once above, so this second release is the one that
    // frees it.
    mine.Release();
    std::thread([&] { otherGot = static_cast<bool>(locks.TryLock("a")); }).join();
    EXPECT_TRUE(otherGot);
}

TEST_F(DataPoolTest, TheWholeMapLockWaitsForHeldKeysAndBlocksNewOnes) {
    Orvane::LockMap<std::string> locks;
    auto held = locks.Lock("a");
    std::atomic<bool> allTaken{false};
    std::thread all([&] {
        auto token = locks.LockAll();
        allTaken = true;
        // While the whole map is held, no thread takes a new key.
        bool got = true;
        // Needs a third thread, since the one holding the whole map could be let in as its owner.
        std::thread([&] { got = static_cast<bool>(locks.TryLock("b")); }).join();
        EXPECT_FALSE(got);
    });
    // Still waiting for "a" to be released; the owner of "a" may still re-enter it.
    EXPECT_TRUE(locks.TryLock("a"));
    // Holds whether or not the other thread has reached LockAll yet, because "a" is still taken.
    // The result does not depend on timing.
    EXPECT_FALSE(allTaken.load());
    // Has to come before the join, or this thread would wait for one that waits for "a".
    held.Release();
    all.join();
    EXPECT_TRUE(allTaken.load());
    // The token of LockAll went out of scope when its thread ended, so new keys can be taken
    // again.
    EXPECT_TRUE(locks.TryLock("b"));
}

TEST_F(DataPoolTest, ATextThatDoesNotReadAsTheTypeCountsAsAbsent) {
    FDataPool& pool = FDataPool::Instance();
    pool.Save("word", std::string("seven"));
    EXPECT_FALSE(pool.Get<int>("word"));
    EXPECT_EQ(pool.GetOrDefault<int>("word", 3), 3);
    // Starts as true, so that false below proves the callback ran and was told the key is absent.
    // Its result then replaces the unreadable text.
    bool sawKey = true;
    pool.Compute<int>("word", [&](bool has, std::optional<int>) -> std::optional<int> {
        sawKey = has;
        return 1;
    });
    EXPECT_FALSE(sawKey);
    EXPECT_EQ(pool.Get<int>("word"), 1);
}

// An int64_t ends near 9.2e18, below 2e25, and a 32-bit int ends at 2147483647, below 3e9. The
// value is refused instead of being cut down, and stays readable as a type that can hold it.
TEST_F(DataPoolTest, ANumberBeyondTheIntegerTypeCountsAsAbsent) {
    FDataPool& pool = FDataPool::Instance();
    pool.Save("huge", 2e25);
    pool.Save("wide", 3e9);
    EXPECT_FALSE(pool.Get<int64_t>("huge"));
    EXPECT_FALSE(pool.Get<int>("wide"));
    EXPECT_EQ(pool.Get<int64_t>("wide"), 3'000'000'000);
    EXPECT_EQ(pool.Get<double>("huge"), 2e25);
}

TEST_F(DataPoolTest, ComputeOperationsFollowTheirRules) {
    FDataPool& pool = FDataPool::Instance();
    EXPECT_EQ(pool.GetOrSet<int>("a", 4), 4);
    // The key already holds 4, so the 9 is ignored and the kept value is returned.
    EXPECT_EQ(pool.GetOrSet<int>("a", 9), 4);
    // A missing key gives an empty result, and asking does not create it.
    EXPECT_FALSE(
        pool.ComputeIfPresent<int>("missing", [](int v) { return std::optional<int>(v); }));
    EXPECT_FALSE(pool.HasKey("missing"));
    EXPECT_EQ(pool.ComputeIfAbsent<int>("a", [] { return 100; }), 4);
    EXPECT_EQ(pool.ComputeIfAbsent<int>("b", [] { return 100; }), 100);
    pool.ComputeIfPresent<int>("b", [](int) { return std::optional<int>(); });
    EXPECT_FALSE(pool.HasKey("b")) << "a null result removes the key";
    pool.Delete("a");
    EXPECT_FALSE(pool.HasKey("a"));
}

TEST_F(DataPoolTest, SavedDataComesBackInTheNextRunAndAnUnreadableFileStartsEmpty) {
    FDataPool::Instance().Save("level", 12);
    FDataPool::Instance().Save("name", std::string("ann \"the\" player"));
    ASSERT_TRUE(FDataPool::Instance().SaveData());
    // The values read below have to come from the file written by SaveData.
    Restart();
    EXPECT_EQ(FDataPool::Instance().GetOrDefault<int>("level", 0), 12);
    EXPECT_EQ(FDataPool::Instance().GetOrDefault<std::string>("name", ""), "ann \"the\" player");

    std::ofstream(DataFile(), std::ios::trunc) << "{ not json";
    Restart();
    EXPECT_FALSE(FDataPool::Instance().HasKey("level"));
    // Nulls in the file are dropped; other values written without quotes are kept.
    std::ofstream(DataFile(), std::ios::trunc)
        << R"({"a": null, "b": "3", "c": 7, "d": true, "e": [1, 2]})";
    Restart();
    EXPECT_FALSE(FDataPool::Instance().HasKey("a"));
    // Quoted and bare numbers read alike: "3" gives 3 and 7 gives 7.
    EXPECT_EQ(FDataPool::Instance().Get<int>("b"), 3);
    EXPECT_EQ(FDataPool::Instance().Get<int>("c"), 7);
    EXPECT_EQ(FDataPool::Instance().Get<bool>("d"), true);
    EXPECT_EQ(FDataPool::Instance().Get<std::vector<int>>("e"), (std::vector<int>{1, 2}));
}

TEST_F(DataPoolTest, AStopWritesTheStore) {
    FDataPool::Instance().Save("x", 1);
    // SaveData is not called here, so the file's content comes from the stop. The number 1 is
    // written as the text "1".
    Stop();
    const auto doc = Orvane::JsonUtil::Parse(sdktest::ReadFile(DataFile()));
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["x"], "1");
}

// A process killed at any moment while saving leaves the old file or the new one, whole.
TEST_F(DataPoolTest, AKilledSaveLeavesAWholeFile) {
    Orvane::FFile file("Sdk/Data");
    // A first whole file, so there is an old version to fall back on if the kill lands in the
    // first save.
    ASSERT_TRUE(file.Save(Json{{"generation", "0"}}));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Makes each save long, so that the kill is more likely to land in the middle of one.
        std::string padding(200000, 'x');
        for (int i = 1;; ++i) {
            file.Save(Json{{"generation", std::to_string(i)}, {"padding", padding}});
            const char c = 1;
            // One byte per completed save tells the parent how far the child is. _exit leaves
            // without running the test program's own exit handlers in the child.
            if (::write(ready[1], &c, 1) != 1) ::_exit(0);
        }
    }
    char c;
    // Waits for five saves, so the child is known to be in its loop. The kill then lands wherever
    // the next save happens to be.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    const auto doc = Orvane::JsonUtil::Parse(*file.Load());
    ASSERT_TRUE(doc) << "the file is whole";
    // The first file and the later ones share this key, so the check accepts whichever version
    // survived.
    EXPECT_TRUE(doc->contains("generation"));
}

TEST(FLimitQueueTest, KeepsTheNewestLimitPlusOne) {
    // A limit of 100 keeps 101 items: of 0 to 149 the oldest 49 are dropped, leaving 49 to 149.
    Orvane::FLimitQueue<int> queue(100);
    for (int i = 0; i < 150; ++i)
        queue.Enqueue(i);
    const auto items = queue.ToList();
    ASSERT_EQ(items.size(), 101u);
    EXPECT_EQ(items.front(), 49);
    EXPECT_EQ(items.back(), 149);
    queue.EnqueueAll({1, 2, 3});
    EXPECT_EQ(queue.Count(), 104u) << "appending a list ignores the limit";
    // Clear hands back the items it removes, here 101 + 3 = 104, and leaves the queue empty.
    EXPECT_EQ(queue.Clear().size(), 104u);
    EXPECT_EQ(queue.Count(), 0u);
}

} // namespace
