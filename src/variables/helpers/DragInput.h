#pragma once
// Turns a one-finger drag into two float assets: the outputs move from where they were when the
// finger went down by the drag's length in screen widths times a sensitivity.

#include "engine/core/Component.h"
#include "variables/ValueAssets.h"

#include <memory>

namespace Mirelo::VariableAsset {

class DragInput : public engine::Component {
public:
    enum class Phase { None = 0, Start = 1, Update = 2, End = 3 };

    // Whether a finger is down, written every frame.
    std::shared_ptr<BoolAsset> isTouch;
    std::shared_ptr<FloatAsset> sensitive;
    // How much a large physical screen raises the sensitivity.
    std::shared_ptr<FloatAsset> physicSizeFactor;
    std::shared_ptr<FloatAsset> outputX;
    std::shared_ptr<FloatAsset> outputY;
    // The sensitivity used instead while `useLimitSensitive` is on.
    std::shared_ptr<FloatAsset> limitSensitive;
    // outputX stays within plus or minus this.
    std::shared_ptr<FloatAsset> limitXSpace;
    std::shared_ptr<BoolAsset> useLimitSensitive;
    // The screen's dots per inch as the platform reports it; the desktop back ends report none.
    float screenDpi = 0;

    engine::Vector2 startDragV;
    float screenFactor = 1;
    engine::Vector2 startTouchPos;
    engine::Vector2 lastTouchPos;
    engine::Vector2 dragDelta;
    Phase dragPhase = Phase::None;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Zeroes both outputs and ends the drag.
    void ForceEnd();

private:
    std::shared_ptr<BoolAsset> listened_;
};

} // namespace Mirelo::VariableAsset
