/*
 * Keeps tester settings in the engine's stored preferences, with no copy in memory, so a getter
 * sees the latest write on its next call. The public getters and setters are thin pairs over four
 * helpers: two for on/off switches and two for touch sizes. Console logging and the log viewer
 * stand apart, since they act on the running app and store nothing.
 */
#include "meta/DevTool.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "meta/GameService.h"
#include "meta/LogReporter.h"

#include <cmath>

namespace {

// These strings are the storage keys on the device; renaming one orphans the value already saved
// under it.
constexpr const char* SHOW_GAMEPLAY_DEVTOOL = "gm_show_gameplay_devtool";
constexpr const char* DISABLE_ADS = "gm_disable_ads";
constexpr const char* DEBUG_MODE = "gm_debug_mode";
constexpr const char* HIDE_GAMEPLAY_UI = "gm_hide_gameplay_ui";
constexpr const char* SHOW_REPORTER_ON_START = "gm_show_reporter_on_start";
constexpr const char* HOLE_TOUCH_COLLIDER_SIZE = "DevTool_HoleTouchColliderSize";
constexpr const char* BOLT_TOUCH_COLLIDER_SIZE = "DevTool_BoltTouchColliderSize";
constexpr const char* TOUCH_SIZE = "DevTool_TouchSize";

// A key that was never written reads as 0, so a switch starts off.
bool Switch(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}

void SetSwitch(const char* key, bool on) {
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

// The default of 0 makes a missing key read as none. The finite test is needed because NaN passes
// a "<= 0" check; 1.5 comes back as 1.5, while -2 gives none.
std::optional<float> Size(const char* key) {
    const float stored = engine::PlayerPrefs::GetFloat(key, 0);
    // A touch area with no size, a negative one or a broken number would make pieces untappable.
    if (!std::isfinite(stored) || stored <= 0) return std::nullopt;
    return stored;
}

// Stores the size unchecked because Size filters on reading; writing 0 therefore removes an
// override.
void SetSize(const char* key, float size) {
    engine::PlayerPrefs::SetFloat(key, size);
    engine::PlayerPrefs::Save();
}

} // namespace

bool DevTool::ShowGameplayDevTool() {
    return Switch(SHOW_GAMEPLAY_DEVTOOL);
}
void DevTool::SetShowGameplayDevTool(bool on) {
    SetSwitch(SHOW_GAMEPLAY_DEVTOOL, on);
}
bool DevTool::DisableAds() {
    return Switch(DISABLE_ADS);
}
void DevTool::SetDisableAds(bool on) {
    SetSwitch(DISABLE_ADS, on);
}
bool DevTool::DebugMode() {
    return Switch(DEBUG_MODE);
}
void DevTool::SetDebugMode(bool on) {
    SetSwitch(DEBUG_MODE, on);
}
bool DevTool::HideGameplayUI() {
    return Switch(HIDE_GAMEPLAY_UI);
}
void DevTool::SetHideGameplayUI(bool on) {
    SetSwitch(HIDE_GAMEPLAY_UI, on);
}
bool DevTool::ShowReporterOnStart() {
    return Switch(SHOW_REPORTER_ON_START);
}
void DevTool::SetShowReporterOnStart(bool on) {
    SetSwitch(SHOW_REPORTER_ON_START, on);
}

std::optional<float> DevTool::HoleTouchColliderSize() {
    return Size(HOLE_TOUCH_COLLIDER_SIZE);
}
void DevTool::SetHoleTouchColliderSize(float size) {
    SetSize(HOLE_TOUCH_COLLIDER_SIZE, size);
}
std::optional<float> DevTool::BoltTouchColliderSize() {
    return Size(BOLT_TOUCH_COLLIDER_SIZE);
}
void DevTool::SetBoltTouchColliderSize(float size) {
    SetSize(BOLT_TOUCH_COLLIDER_SIZE, size);
}
std::optional<float> DevTool::TouchSize() {
    return Size(TOUCH_SIZE);
}
void DevTool::SetTouchSize(float size) {
    SetSize(TOUCH_SIZE, size);
}

void DevTool::SetEnableLog(bool isOn) {
    // The console is the engine's log output; the log file and the in-game viewer keep recording.
    engine::Log::SetStderr(isOn);
}

// Looks up the service only while an engine exists. GameService::ShowReporter opens the same
// viewer, so the direct call below covers the case with no engine or no service.
void DevTool::ShowReporter() {
    if (engine::Engine::CurrentOrNull()) {
        if (GameService* service = GameService::Instance()) {
            service->ShowReporter();
            return;
        }
    }
    LogReporter::Show();
}
