// Ingestion rate of the stand-in publisher service: full batches of 101 envelopes posted to it on
// loopback, from one client and from eight at once.

#include "PublisherStub.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A level record with the common block filled as the game fills it, about 1.4 KB of JSON.
// The uuid differs by record and batch: the service stores a record once by its uuid.
std::string LevelRecord(int i, int batch) {
    // A list of key and value pairs becomes a JSON object, and ordered_json writes its keys in the
    // order given here. The hyphen between the two numbers keeps uuids apart: batch 1 with record
    // 23 ends in "1-23", batch 12 with record 3 in "12-3".
    nlohmann::ordered_json r = {
        {"uuid", "3f2c9a4e-1b7d-4c55-" + std::to_string(batch) + "-" + std::to_string(i)},
        {"appVersion$", "1.0.0"},
        {"abTestingValue$", "f_ump_consent:1"},
        {"abTestingVariable$", "consent_test"},
        {"accountId$$", "5b1f0c7e8d9a4f3e"},
        {"installVersion$", "1.0.0"},
        {"installDay$", "2024-05-01"},
        {"retentionDay$", 3},
        {"deviceId", "5b1f0c7e8d9a4f3e"},
        {"gameId", "tovalinapp"},
        {"gameName", "Boltwood"},
        {"platform", "linux"},
        {"level", 12},
        {"sdkVersion", "2.3.0"},
        {"clientCreateDate", 1714560000000 + i},
        {"inAppCount", 0},
        {"adCount", 4},
        {"apiId", i},
        {"advertisingId", ""},
        {"idFv", nullptr},
        {"deviceOs", "linux 6.1.0"},
        {"deviceName", "workstation"},
        {"deviceModel", "x86_64"},
        {"screenWidth", 1080},
        {"screenHeight", 1920},
        {"screenDpi", 96.0},
        {"deviceGpu", "mesa"},
        {"deviceCpu", "amd ryzen 9"},
        {"language", "english"},
        {"appsflyerId", ""},
        {"appsflyerIsFirstLaunch", false},
        {"appsflyerIsRetargeting", false},
        {"currentLevel$", 12},
        {"difficulty$", "Normal"},
        {"status$", 1},
        {"duration", 48},
        {"wave", 0},
        {"failCount", 2},
        {"playCount", 3}};
    // Null fields are still written as "key":null, so they count towards the record's size.
    for (const char* key : {"appsflyerAdgroupID",      "appsflyerOrigCost",
                            "appsflyerAfCostCurrency", "appsflyerCampaignID",
                            "appsflyerAfCid",          "appsflyerMediaSource",
                            "appsflyerAdvertisingID",  "appsflyerAfStatus",
                            "appsflyerCostCentsUsd",   "appsflyerAfCostValue",
                            "appsflyerAfCostModel",    "appsflyerAfAD",
                            "appsflyerAdgroup",        "adjustID",
                            "adjustTrackerToken",      "adjustNetwork",
                            "adjustCampaign",          "adjustAdGroup",
                            "adjustCreative",          "adjustCostType",
                            "adjustCostAmount",        "adjustCostCurrency"})
        r[key] = nullptr;
    return r.dump();
}

// The body of one full flush: a JSON array of 101 envelope texts, each record new.
std::string FullBatch(int batch) {
    // Each element is a string holding an envelope's JSON, whose "data" is again a string holding
    // the record's JSON. The record's quotes are therefore escaped twice, which makes the body
    // larger than the sum of its records.
    nlohmann::json texts = nlohmann::json::array();
    for (int i = 0; i < 101; ++i)
        texts.push_back(nlohmann::ordered_json({{"data", LevelRecord(i, batch)},
                                                {"clientSendTime", 1714560000000 + i},
                                                {"event", "f_sdk_level_data"},
                                                {"packageName", "tovalinapp"},
                                                {"platform", "linux"},
                                                {"URL", "http://127.0.0.1/event-log-v2"}})
                            .dump());
    return texts.dump();
}

// range(0): 1 = SQLite file (WAL), 0 = in memory; range(1): clients posting at once, 10 batches
// each per iteration.
void BM_StubIngestsFullBatches(benchmark::State& state) {
    // The process id keeps benchmark processes running side by side off each other's database.
    // Runs within one process share the path.
    const auto file = std::filesystem::temp_directory_path() /
                      ("stub-ingest-bench-" + std::to_string(getpid()) + ".db");
    stub::StubOptions options;
    if (state.range(0) == 1) options.database = file.string();
    stub::PublisherStub service(options);
    if (!service.Start()) {
        state.SkipWithError("cannot start the service");
        return;
    }
    // Batch 0 is only measured, never posted. Bodies grow slightly with the batch number: batch 10
    // adds one digit to each uuid, 101 bytes in all.
    const size_t bodySize = FullBatch(0).size();
    // Shared by the clients and not reset between iterations, so no two posts of a run carry the
    // same uuids.
    std::atomic<int> nextBatch{1};
    const int clients = static_cast<int>(state.range(1));
    std::atomic<bool> refused{false};
    std::atomic<double> slowestMs{0};
    for (auto _ : state) {
        std::vector<std::thread> threads;
        // The iteration's time spans starting the threads, building the bodies and joining, so the
        // rates below include that work; only slowest_ms covers the post alone.
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&] {
                httplib::Client client("127.0.0.1", service.port());
                // In seconds. A reply that takes longer comes back empty and counts as refused.
                client.set_read_timeout(60); // the game's time-out
                for (int i = 0; i < 10; ++i) {
                    // Built outside the timed post; every batch is new to the service.
                    const std::string body = FullBatch(nextBatch++);
                    const auto start = std::chrono::steady_clock::now();
                    auto reply = client.Post("/batch/event-log-v2", body, "application/json");
                    const double ms = std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count();
                    // Keeps the maximum without a lock. A failed exchange reloads `seen`: with ms
                    // 12 over a seen 8, if another client stores 15 first, the loop ends as 12 is
                    // not above 15.
                    for (double seen = slowestMs; ms > seen;)
                        if (slowestMs.compare_exchange_weak(seen, ms)) break;
                    // An empty reply has no status to read, so it is tested first. The clients
                    // only raise a flag; the benchmark's own thread reports it after the joins.
                    if (!reply || reply->status != 200) refused = true;
                }
            });
        // The threads hold references to locals, and destroying an unjoined thread would end the
        // process.
        for (auto& t : threads)
            t.join();
    }
    service.Stop();
    if (refused) state.SkipWithError("a batch was refused");
    // Three iterations with eight clients make 3 * 8 * 10 = 240 batches, or 24240 envelopes.
    const auto batches = state.iterations() * clients * 10;
    state.counters["batches/s"] =
        benchmark::Counter(static_cast<double>(batches), benchmark::Counter::kIsRate);
    state.counters["envelopes/s"] =
        benchmark::Counter(static_cast<double>(batches * 101), benchmark::Counter::kIsRate);
    state.counters["slowest_ms"] = slowestMs.load();
    state.counters["batch_KB"] = static_cast<double>(bodySize) / 1024;
    // SQLite's WAL mode keeps the two suffixed files beside the database. Removing a file that
    // does not exist is no error, which covers the in-memory case. A leftover database would
    // already hold the next run's uuids, since batch numbers start again at 1.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}
// Neighbouring cases differ in one thing: first the storage, then the number of clients. Real time
// is needed because the main thread mostly waits in join, so its CPU time would say little about
// the service.
BENCHMARK(BM_StubIngestsFullBatches)
    ->ArgNames({"file", "clients"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 8})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
