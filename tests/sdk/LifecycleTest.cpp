/*
 * Drives the start-up sequence, the stop and continue events, the kinds of action and the device
 * information. Tests on LifecycleTest begin with a running engine and SDK, but the start-up
 * sequence waits for a call to Init. Steps are registered by name as factories, and the sequence
 * makes the instances itself. Time moves by hand: a test changes something, pumps frames, then
 * reads states, counts or log lines.
 */
#include "SdkFixture.h"

#include "engine/core/Log.h"
#include "sdk/core/FAction.h"
#include "sdk/core/FDeviceInfoRepo.h"
#include "sdk/core/FGameObj.h"
#include "sdk/core/FThreadService.h"
#include "sdk/core/MachineInfo.h"
#include "sdk/core/OrvaneMain.h"
#include "sdk/core/Sha1.h"

#include <atomic>
#include <thread>

namespace {

using namespace Orvane;
using sdktest::SdkFixture;

class LifecycleTest : public SdkFixture {};

// A start-up step standing in for the game's attribution step: counts its runs, fails when told.
struct CountingStep : IFInit {
    // Static, because the sequence makes the step through its factory and the test never holds the
    // instance. Both values outlive a test, so a test that relies on one sets it first.
    static inline std::atomic<int> runs{0};
    static inline bool fail = false;
    engine::Routine Init() override {
        ++runs;
        // The suspension keeps the sequence in Processing after Init returns, so a second Init can
        // arrive mid-run. The run is already counted here, so a failing run counts too.
        co_await engine::NextFrame{};
        if (fail) throw std::runtime_error("attribution is not ready");
    }
};

TEST_F(LifecycleTest, InitTwiceRunsTheSequenceOnceAndAfterAFailureAgain) {
    CountingStep::runs = 0;
    CountingStep::fail = true;
    ASSERT_TRUE(
        OrvaneMain::RegisterStep("OrvaneSDKInit", [] { return std::make_unique<CountingStep>(); }));
    int completions = 0;
    OrvaneMain::OnInitComplete().Add("test", [&] { ++completions; });

    engine::ScopedLogCapture log;
    OrvaneMain::Init();
    OrvaneMain::Init();
    EXPECT_EQ(OrvaneMain::InitState(), ExecState::Processing);
    ASSERT_TRUE(PumpUntil([] { return OrvaneMain::InitState() != ExecState::Processing; }, 600));
    EXPECT_EQ(OrvaneMain::InitState(), ExecState::Failed);
    EXPECT_EQ(CountingStep::runs, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(
        log->Contains("[OrvaneMain] Start-up step OrvaneSDKInit failed; the sequence ends"));
    EXPECT_FALSE(log->Contains("Sequence stopped on request")) << "a failure is no stop";

    CountingStep::fail = false;
    // A failed state does not block a new start. The completion handler added before the failure
    // is still in place, so completions goes from 0 to 1.
    OrvaneMain::Init();
    ASSERT_TRUE(PumpUntil([] { return OrvaneMain::InitComplete(); }, 600));
    EXPECT_EQ(CountingStep::runs, 2);
    EXPECT_EQ(completions, 1);
    OrvaneMain::Init();
    // Gives a wrongly started sequence five frames to show itself; its step would raise runs to 3.
    headless->Frames(5);
    EXPECT_EQ(CountingStep::runs, 2) << "ignored after success";
}

// A start-up step that never ends by itself.
struct EndlessStep : IFInit {
    engine::Routine Init() override {
        co_await engine::WaitUntil{[] { return false; }};
    }
};

TEST_F(LifecycleTest, AStoppedSequenceFailsReportsTheStopAndStartsAgainOnTheNextInit) {
    ASSERT_TRUE(
        OrvaneMain::RegisterStep("OrvaneSDKInit", [] { return std::make_unique<EndlessStep>(); }));
    engine::ScopedLogCapture log;
    OrvaneMain::Init();
    Pump(3);
    EXPECT_EQ(OrvaneMain::InitState(), ExecState::Processing);
    FGameObj::Instance().StopAllRoutines();
    // Read with no frame in between: the state has changed by the time StopAllRoutines returns.
    EXPECT_EQ(OrvaneMain::InitState(), ExecState::Failed);
    EXPECT_EQ(log->Count("Sequence stopped on request"), 1u);

    // Registering under the same name replaces the endless step; otherwise the next Init would
    // wait on it again and PumpUntil would run out of frames.
    ASSERT_TRUE(
        OrvaneMain::RegisterStep("OrvaneSDKInit", [] { return std::make_unique<CountingStep>(); }));
    CountingStep::fail = false;
    OrvaneMain::Init();
    ASSERT_TRUE(PumpUntil([] { return OrvaneMain::InitComplete(); }, 600));
    EXPECT_EQ(log->Count("Sequence stopped on request"), 1u);
}

TEST_F(LifecycleTest, AStepThatCannotBeMadeIsSkipped) {
    // The factory returns null. The sequence logs the name and still completes, unlike with a step
    // that throws, which ends it as Failed.
    OrvaneMain::RegisterStep("OrvaneSDKInit", [] { return std::unique_ptr<IFInit>(); });
    engine::ScopedLogCapture log;
    OrvaneMain::Init();
    ASSERT_TRUE(PumpUntil([] { return OrvaneMain::InitComplete(); }, 600));
    EXPECT_TRUE(log->Contains("Failed to created instance of type: OrvaneSDKInit"));
}

TEST_F(LifecycleTest, PauseAndFocusLossGiveOneStopAndResumeOneContinue) {
    int stops = 0, continues = 0;
    FGameObj::OnGameStop().Add("test", [&] { ++stops; });
    FGameObj::OnGameContinue().Add("test", [&] { ++continues; });
    // The exception must neither escape through the engine calls below nor keep the second stop
    // from being counted.
    FGameObj::OnGameStop().Add("broken", [] { throw std::runtime_error("boom"); });
    engine::Engine& e = headless->engine();
    e.ApplicationFocus(false);
    // Focus is already lost, so this pause belongs to the same stop and the count stays at 1. The
    // two return calls likewise share one continue.
    e.ApplicationPause(true);
    EXPECT_EQ(stops, 1);
    e.ApplicationPause(false);
    e.ApplicationFocus(true);
    EXPECT_EQ(continues, 1);
    e.ApplicationPause(true);
    EXPECT_EQ(stops, 2);
}

TEST_F(LifecycleTest, ARepeatingActionRunsAtOnceThenNoSoonerThanItsInterval) {
    std::atomic<int> runs{0};
    auto repeat = std::make_shared<RepeatAction>([&] { ++runs; }, 15000);
    repeat->Schedule();
    // Other waiting actions rotate ahead of it at most once each.
    ASSERT_TRUE(PumpUntil([&] { return runs == 1; }, 5));
    // 14.9 s later it still waits; just past 15 s it has run again.
    for (int i = 0; i < 893; ++i)
        Pump(1);
    EXPECT_EQ(runs, 1);
    // At about 1/60 s a frame, 893 frames make about 14.88 s; these ten bring the total to 903, or
    // 15.05 s, just over the 15000 ms interval.
    Pump(10);
    EXPECT_EQ(runs, 2);
    repeat->Cancel();
    headless->RunFor(20);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(runs, 2);
}

TEST_F(LifecycleTest, AWaitInitActionRunsOnlyAfterInitialisation) {
    std::atomic<bool> ran{false};
    std::make_shared<WaitInit>([&] { ran = true; })->Schedule();
    Pump(30);
    EXPECT_FALSE(ran);
    OrvaneMain::Init();
    ASSERT_TRUE(PumpUntil([] { return OrvaneMain::InitComplete(); }, 600));
    Pump(5);
    EXPECT_TRUE(ran);
}

TEST_F(LifecycleTest, MainThreadActionsRunOnTheMainThreadOnePerFrame) {
    std::vector<std::thread::id> ranOn;
    // Handed over from another thread: two actions, two frames.
    std::thread([&] {
        for (int i = 0; i < 2; ++i)
            std::make_shared<MainThreadAction>([&] {
                ranOn.push_back(std::this_thread::get_id());
            })->Invoke();
    }).join();
    // After the join both Invoke calls have returned, so an empty list shows that they queued
    // their work instead of running it on the calling thread.
    EXPECT_TRUE(ranOn.empty());
    headless->Frame();
    EXPECT_EQ(ranOn.size(), 1u);
    headless->Frame();
    ASSERT_EQ(ranOn.size(), 2u);
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    // Invoked on the main thread it runs at once.
    std::make_shared<MainThreadAction>([&] {
        ranOn.push_back(std::this_thread::get_id());
    })->Invoke();
    EXPECT_EQ(ranOn.size(), 3u);
}

TEST_F(LifecycleTest, AnActionExceptionIsKeptNotRaised) {
    auto unit = std::make_shared<UnitAction>([] { throw std::runtime_error("bad"); });
    unit->Invoke();
    // Done is true after a failure as well, so a caller has to look at Exception to tell the two
    // apart.
    EXPECT_TRUE(unit->Done());
    EXPECT_TRUE(unit->Exception());
}

TEST(DeviceIdTest, TheFirstValidCandidateIsChosen) {
    MachineInfo machine;
    machine.model = "m";
    machine.deviceType = "desktop";
    machine.gpu = "g";
    machine.gpuType = "sdl2";
    machine.machineId = "machine-1234";
    // The fallback hashes model, device type, GPU and GPU type joined without separators. The
    // machine id is set above but has no part in it.
    const std::string digest = Sha1Hex("mdesktopgsdl2");
    struct Case {
        std::string androidId, advertisingId, expected;
    };
    // The Android id is tried first, then the advertising id, then the digest. The word unknown is
    // refused in lower and upper case alike.
    for (const Case& c : std::vector<Case>{{"android-1", "ad-123", "android-1"},
                                           {"unknown", "ad-123", "ad-123"},
                                           {"UNKNOWN", "", digest},
                                           {"abc", "xyz", digest},
                                           {"", "", digest}})
        EXPECT_EQ(FDeviceInfoRepo::ChooseDeviceId(c.androidId, c.advertisingId, machine),
                  c.expected)
            << c.androidId << "/" << c.advertisingId;
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Hex(std::string(1000, 'a')).size(), 40u);
}

TEST_F(LifecycleTest, DeviceInformationIsLowerCaseAndTheIdIsKeptAcrossRuns) {
    const DeviceInfo info = FDeviceInfoRepo::Info();
    for (const std::string* field :
         {&info.PackageName, &info.GameName, &info.DeviceOs, &info.DeviceModel, &info.DeviceGpu,
          &info.DeviceCpu, &info.DeviceName}) {
        EXPECT_FALSE(field->empty());
        EXPECT_EQ(*field, [s = *field]() mutable {
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values other than EOF, which a plain char can hold.
            for (auto& ch : s)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return s;
        }());
    }
    EXPECT_EQ(info.Platform, "android");
    EXPECT_EQ(info.ScreenWidth, headless->engine().screen().width);
    EXPECT_TRUE(FDeviceInfoRepo::IsValidId(info.DeviceId));
    // Restart shuts down without a stop, so one is sent first. The data folder stays, and info is
    // a copy that still holds the first run's id.
    Stop();
    Restart();
    EXPECT_EQ(FDeviceInfoRepo::Info().DeviceId, info.DeviceId);
}

TEST(MachineInfoTest, LanguageNamesComeFromTheLocale) {
    EXPECT_EQ(MachineInfo::LanguageName("en_GB.UTF-8"), "English");
    EXPECT_EQ(MachineInfo::LanguageName("de"), "German");
    EXPECT_EQ(MachineInfo::LanguageName("C"), "Unknown");
    EXPECT_EQ(MachineInfo::LanguageName(""), "Unknown");
}

} // namespace
