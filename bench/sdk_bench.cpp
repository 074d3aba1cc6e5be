// The event log's costs: building and queueing one level record on the main
// thread, and a flush of a full queue (101 envelopes) to the stand-in service
// on loopback, which also gives the service's ingestion rate in batches per
// second. Then two worst cases: a start with a huge saved queue, and the end
// of the SDK against a host that accepts and never answers.

#include "PublisherStub.h"
#include "engine/backend/null/Headless.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "sdk/core/OrvaneSdk.h"
#include "sdk/log/DataWrapper.h"
#include "sdk/log/FLevelLog.h"
#include "sdk/log/LogSendService.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

// One SDK run in a temporary data folder, pointed at `host` (none: nothing is
// sent).
class SdkRun {
public:
    // `dataFile`: the text of <data>/Sdk/Data.txt to start with (none when empty).
    explicit SdkRun(const std::string& host, int64_t timeoutMs = 10000,
                    const std::string& dataFile = {}) {
        engine::Log::SetStderr(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "boltwood-sdk-bench-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        if (!dataFile.empty()) {
            std::filesystem::create_directories(dir_ + "/data/Sdk");
            std::ofstream(dir_ + "/data/Sdk/Data.txt", std::ios::binary) << dataFile;
        }
        auto settings = std::make_shared<engine::Settings>();
        settings->Set("sdk.eventLogHost", host);
        settings->Set("sdk.eventLogTimeoutMs", timeoutMs);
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

    // Frames until `done` holds (at most 6000).
    void Frames(const std::function<bool()>& done) { headless_->RunUntil(done); }
    // Application stop through the engine.
    void Stop() { headless_->engine().ApplicationPause(true); }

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

// A start whose data file holds `range(0)` saved envelopes, up to the queue
// made with the first record (which reloads them).
void BM_StartWithSavedQueue(benchmark::State& state) {
    nlohmann::ordered_json queue = nlohmann::ordered_json::array();
    for (int64_t i = 0; i < state.range(0); ++i)
        queue.push_back({{"data", "{\"uuid\":\"u" + std::to_string(i) + "\"}"},
                         {"clientSendTime", 1714560000000 + i},
                         {"event", "f_sdk_property_data"},
                         {"packageName", "tovalinapp"},
                         {"platform", "android"},
                         {"URL", ""}});
    const std::string file = nlohmann::ordered_json{{"Request_Queue", queue.dump()}}.dump();
    size_t queued = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        SdkRun run("", 10000, file);
        Orvane::FLevelLog(1, "easy", Orvane::LevelStatus::Pass, 42, 0).Send();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        queued = Orvane::LogSendService::Instance().Count();
    }
    state.counters["queued"] = static_cast<double>(queued);
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1 << 20);
}
BENCHMARK(BM_StartWithSavedQueue)
    ->Arg(200'000)
    ->ArgName("saved")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Shutdown with its default wait (5 s) after a stop, with a flush and the
// stop's sends out to a loopback port that completes connections and never
// answers; the event-log time-out is the shipped 60 s.
void BM_ShutdownAgainstASilentHost(benchmark::State& state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        state.SkipWithError("no loopback listener");
        return;
    }
    const std::string host = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    for (auto _ : state) {
        auto run = std::make_unique<SdkRun>(host, 60000);
        Orvane::FLevelLog(1, "easy", Orvane::LevelStatus::Pass, 42, 0).Send();
        run->Frames([] { return Orvane::LogSendService::Instance().FlushInFlight(); });
        run->Stop();
        const auto start = std::chrono::steady_clock::now();
        run.reset(); // Shutdown() with its default wait
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ::close(fd);
}
BENCHMARK(BM_ShutdownAgainstASilentHost)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
