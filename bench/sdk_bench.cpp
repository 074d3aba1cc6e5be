// The event log's costs: building and queueing one level record on the main
// thread, and a flush of a full queue (101 envelopes) to the stand-in service
// on loopback, which also gives the service's ingestion rate in batches per
// second.

#include "PublisherStub.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "sdk/core/OrvaneSdk.h"
#include "sdk/log/DataWrapper.h"
#include "sdk/log/FLevelLog.h"
#include "sdk/log/LogSendService.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// One SDK run in a temporary data folder, pointed at `host` (none: nothing is
// sent).
class SdkRun {
public:
    explicit SdkRun(const std::string& host) {
        engine::Log::SetStderr(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "boltwood-sdk-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        auto settings = std::make_shared<engine::Settings>();
        settings->Set("sdk.eventLogHost", host);
        settings->Set("sdk.eventLogTimeoutMs", 10000);
        engine::Settings::Use(settings);
        headless_ = std::make_unique<engine::Headless>();
        Orvane::OrvaneSdk::BeforeSplash(
            Orvane::OrvaneSdk::OptionsFromSettings(dir_, headless_->engine().screen(), 420));
        Orvane::OrvaneSdk::AfterFirstScene();
    }
    ~SdkRun() {
        Orvane::OrvaneSdk::Shutdown();
        headless_.reset();
        engine::Settings::Use(nullptr);
        std::filesystem::remove_all(dir_);
    }

private:
    std::string dir_;
    std::unique_ptr<engine::Headless> headless_;
};

void BM_LevelRecordBuildAndQueue(benchmark::State& state) {
    SdkRun run("");
    int level = 0;
    for (auto _ : state) {
        Orvane::FLevelLog(++level % 50, "easy", Orvane::LevelStatus::Pass, 42, 0).Send();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelRecordBuildAndQueue)->Unit(benchmark::kMicrosecond);

// The floor beside it: serialising a batch body of 101 ready envelopes, no
// network.
void BM_BatchBody101(benchmark::State& state) {
    SdkRun run("");
    for (int i = 0; i < 101; ++i)
        Orvane::FLevelLog(i, "easy", Orvane::LevelStatus::Pass, 42, 0).Send();
    const auto texts = Orvane::LogSendService::Instance().Queued();
    for (auto _ : state)
        benchmark::DoNotOptimize(Orvane::BatchBody(texts));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(Orvane::BatchBody(texts).size()));
}
BENCHMARK(BM_BatchBody101)->Unit(benchmark::kMicrosecond);

// Serialise and post 101 envelopes; the rate is the service's ingestion in
// batches per second (each stored in SQLite, one row per envelope). Queue
// refills are outside the timing.
void BM_Flush101ToStub(benchmark::State& state) {
    stub::StubOptions options;
    options.database =
        state.range(0)
            ? (std::filesystem::temp_directory_path() / "boltwood-sdk-bench.sqlite").string()
            : ":memory:";
    std::filesystem::remove(options.database);
    stub::PublisherStub service(options);
    if (!service.Start()) {
        state.SkipWithError("the stand-in service did not start");
        return;
    }
    SdkRun run(service.baseUrl());
    auto& queue = Orvane::LogSendService::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 101; ++i)
            Orvane::FLevelLog(i, "easy", Orvane::LevelStatus::Pass, 42, 0).Send();
        state.ResumeTiming();
        if (!queue.FlushQueue()) state.SkipWithError("the flush failed");
    }
    state.SetItemsProcessed(state.iterations() * 101);
    state.counters["batches_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (state.range(0)) std::filesystem::remove(options.database);
}
BENCHMARK(BM_Flush101ToStub)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("sqliteFile")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
