#pragma once
// The vibration package: the one haptic the game plays. A phone build installs its platform's
// implementation; the desktop one only counts and logs each call.

#include <memory>

namespace platform {

class Vibration {
public:
    virtual ~Vibration() = default;
    virtual void HapticMediumImpact() = 0;

    // The implementation in use; a desktop one until another is installed.
    static Vibration& Current();
    // None goes back to a fresh desktop implementation.
    static void Use(std::shared_ptr<Vibration> vibration);
};

// No motor: each call is counted, timed and written to the log as "[Vibration]
// HapticMediumImpact".
class DesktopVibration : public Vibration {
public:
    void HapticMediumImpact() override;

    int mediumImpactCount() const { return count_; }
    // Real seconds of the engine clock at the last call; negative before the first.
    double lastImpactTime() const { return lastTime_; }

private:
    int count_ = 0;
    double lastTime_ = -1;
};

} // namespace platform
