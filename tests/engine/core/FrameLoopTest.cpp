// The frame loop's timing, the headless driver's input, the injected clock, the log and the
// seeded random source.

#include "engine/backend/null/Headless.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace engine;

namespace {

// Counts fixed steps and frames apart, as a frame may hold no fixed step, one or several.
class StepCounter : public Component {
public:
    int fixed = 0;
    int frames = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime is the step length, whatever the time scale or frame rate.
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    }
    void Update() override { ++frames; }
};

// Remembers where the pointer went down, in world units, and in which frame.
class TapRecorder : public Component {
public:
    std::vector<Vector3> taps;
    std::vector<uint64_t> frames;
    int backPresses = 0;
    void Update() override {
        if (Input::GetMouseButtonDown(0)) {
            // Converted during the frame of the press, while the pointer and the camera are still
            // where they were. There has to be a main camera by the first tap, as the result of
            // Camera::main() is used without a check.
            taps.push_back(Camera::main()->ScreenToWorldPoint(Input::mousePosition()));
            frames.push_back(Time::frameCount());
        }
        if (Input::GetKeyDown(KeyCode::Escape)) ++backPresses;
    }
};

} // namespace

TEST(FrameLoopTest, FixedStepsOfTwoHundredthsFollowScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int fixedSteps;
    };
    // A frame is 1/60 s. 60 frames at scale 1 are 1 s, or 50 steps of 0.02 s; scale 0.5 halves
    // that to 25, and scale 0 gives none though the frames go on. At scale 2, 30 frames are 0.5 s
    // of real time but 1 s of scaled time, so again 50.
    const Case cases[] = {{1.0f, 60, 50}, {0.5f, 60, 25}, {0.0f, 60, 0}, {2.0f, 30, 50}};
    for (const Case& c : cases) {
        // A new engine for each case starts the frame and time counts from zero.
        Headless h;
        auto& counter = h.engine().CreateObject("counter").AddComponent<StepCounter>();
        Time::SetTimeScale(c.timeScale);
        h.Frames(c.frames);
        EXPECT_EQ(counter.fixed, c.fixedSteps) << "time scale " << c.timeScale;
        EXPECT_EQ(counter.frames, c.frames);
        // Unscaled time ignores the scale, so it advances even in the case where scaled time
        // stands still.
        EXPECT_NEAR(Time::unscaledTime(), c.frames / 60.0, 1e-6);
        EXPECT_NEAR(Time::time(), c.frames / 60.0 * c.timeScale, 1e-5);
    }
}

TEST(FrameLoopTest, PressAtWorldPointReachesTheFrameAsAPointerDown) {
    Headless h;
    Engine& e = h.engine();
    SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({1, -2, -10});
    cam.AddComponent<Camera>().orthographicSize = 8.25f;
    auto& rec = e.CreateObject("rec").AddComponent<TapRecorder>();
    // Uses up frame 1, so the press below arrives in frame 2.
    h.Frame();

    ASSERT_TRUE(h.PressAtWorld({2.5f, 3.0f}));
    // Runs two frames more than the press needs: a pointer down reported again in one of them
    // would add a tap and break the count of two.
    h.Frames(3);
    h.PressAtScreen({540, 960}); // the screen's centre is the camera's position
    h.PressBack();
    h.Frame();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(rec.taps.size(), 2u);
    EXPECT_NEAR(rec.taps[0].x, 2.5f, 1e-3f);
    EXPECT_NEAR(rec.taps[0].y, 3.0f, 1e-3f);
    EXPECT_NEAR(rec.taps[1].x, 1.0f, 1e-4f);
    EXPECT_NEAR(rec.taps[1].y, -2.0f, 1e-4f);
    EXPECT_EQ(rec.frames[0], 2u) << "down on the frame of the press only";
    EXPECT_EQ(rec.backPresses, 1);
}

TEST(FrameLoopTest, DatesComeFromTheInjectedClock) {
    using namespace std::chrono;
    Headless h;
    const DateTime noon = sys_days{year{2026} / 12 / 23} + hours{12};
    h.clock().SetUtc(noon);
    // Local time is 300 minutes behind UTC, so UTC minus local is 5 hours.
    h.clock().SetLocalOffset(minutes{-300});
    h.RunFor(90);
    // Whole frames may miss the 90 s by a fraction, hence a tolerance of one frame.
    EXPECT_NEAR(duration<double>(Time::UtcNow() - noon).count(), 90.0, 1.0 / 60);
    // The cast cuts off the fraction, so a clock that moved on between the two reads could turn 5
    // into 4; the injected one stands still within a frame.
    EXPECT_EQ(duration_cast<hours>(Time::UtcNow() - Time::LocalNow()).count(), 5);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 90.0, 1.0 / 60);
}

TEST(FrameLoopTest, SeededRandomRepeatsAndStaysInRange) {
    // The first two share a seed and have to agree on each draw; the third has another seed and
    // has to differ somewhere.
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(1, 5);
        EXPECT_EQ(x, b.Range(1, 5));
        EXPECT_GE(x, 1);
        // The integer range leaves out its upper bound, so 5 never comes up; the float range below
        // is allowed to reach its own.
        EXPECT_LE(x, 4);
        float f = a.Range(-2.0f, 2.0f);
        // Both generators draw an integer and then a float in each round. Leaving out a draw on
        // one side would shift its sequence and break the comparisons that follow.
        EXPECT_EQ(f, b.Range(-2.0f, 2.0f));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 2.0f);
        // Single draws from four values often agree by chance, so one difference in 1000 rounds is
        // enough.
        differs |= c.Range(1, 5) != x;
    }
    EXPECT_TRUE(differs);
}

TEST(FrameLoopTest, LogReachesCaptureAndFile) {
    // An array and not a pointer to a literal, because mkdtemp writes the name it chose over the X
    // characters.
    char dir[] = "/tmp/boltwood-log-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/boltwood.log";
    auto file = std::make_shared<FileSink>(path);
    std::vector<std::string> viewer;
    auto hook =
        std::make_shared<HookSink>([&](const LogEntry& entry) { viewer.push_back(entry.text); });
    Log::AddSink(file);
    Log::AddSink(hook);
    Log::SetStderr(false);
    {
        // The capture lives only in this block and sees the same three lines as the file and the
        // hook.
        ScopedLogCapture cap;
        Debug::Log("[GameManager] Load levelConfig text: {0}", 3);
        Debug::LogWarning("skip click");
        Debug::LogError("Wrong layer set: {0} {1}", "Bar3", "Bar1");
        EXPECT_EQ(cap->Count("[GameManager] Load levelConfig text: 3"), 1u);
        EXPECT_EQ(cap->Count(LogLevel::Warning), 1u);
        EXPECT_EQ(cap->Count(LogLevel::Error), 1u);
        EXPECT_TRUE(cap->Contains("Wrong layer set: Bar3"));
    }
    Log::SetStderr(true);
    Log::RemoveSink(file);
    Log::RemoveSink(hook);
    // Log has already let go of the sink; giving up the test's own reference as well lets the file
    // be closed before it is read.
    file.reset();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[log] [GameManager] Load levelConfig text: 3\n[warning] skip click\n"
                          "[error] Wrong layer set: Bar3 Bar1\n");
    EXPECT_EQ(viewer.size(), 3u);
    std::remove(path.c_str());
    // rmdir removes only an empty folder, so the log file has to go first.
    rmdir(dir);
}

TEST(FrameLoopTest, QuittingSavesStoredPreferences) {
    char dir[] = "/tmp/boltwood-quit-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/prefs.json";
    PlayerPrefs::Use(std::make_shared<Preferences>(path));
    {
        Headless h;
        PlayerPrefs::SetInt("CurrentLevel", 7);
        h.Frame();
        // The test itself asks for no save, so the value can reach the file only through the
        // engine's own handling.
        h.engine().ApplicationQuit();
    }
    PlayerPrefs::Use(nullptr);
    // A new object on the same path has to read the 7 from disk, not from the memory of the one
    // that stored it.
    EXPECT_EQ(Preferences(path).GetInt("CurrentLevel"), 7);
    std::remove(path.c_str());
    rmdir(dir);
}
