#pragma once
// The developer switches and touch-size overrides testers set on a device. Each switch is a
// stored int (1 on, else off); a write stores 1 or 0 and flushes the stored preferences. A touch
// size is a stored float read as an optional value: a stored 0 reads as none.

#include <optional>

class DevTool {
public:
    static bool ShowGameplayDevTool();
    static void SetShowGameplayDevTool(bool on);
    static bool DisableAds();
    static void SetDisableAds(bool on);
    static bool DebugMode();
    static void SetDebugMode(bool on);
    static bool HideGameplayUI();
    static void SetHideGameplayUI(bool on);
    static bool ShowReporterOnStart();
    static void SetShowReporterOnStart(bool on);

    // Board holes' touch area ("DevTool_HoleTouchColliderSize").
    static std::optional<float> HoleTouchColliderSize();
    static void SetHoleTouchColliderSize(float size);
    // Bolts' touch area ("DevTool_BoltTouchColliderSize").
    static std::optional<float> BoltTouchColliderSize();
    static void SetBoltTouchColliderSize(float size);
    // The play controller's tap radius ("DevTool_TouchSize").
    static std::optional<float> TouchSize();
    static void SetTouchSize(float size);

    // The engine's debug log on or off.
    static void SetEnableLog(bool isOn);
    // Opens the log viewer through the game service.
    static void ShowReporter();
};
