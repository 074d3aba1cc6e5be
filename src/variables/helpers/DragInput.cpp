/*
 * Tracks a held pointer from frame to frame and writes the scaled drag to the output assets. Start
 * works out the screen factor that Update uses in the sensitivity. The first held frame only
 * records the starting position and outputs; later ones compute from that start, so rounding does
 * not build up. Release, ForceEnd or a change of `useLimitSensitive` resets the phase, and the
 * next held frame begins a new drag.
 */
#include "variables/helpers/DragInput.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Mirelo::VariableAsset {

namespace {
// The diagonal, in inches, of the screen the sensitivities were tuned on.
constexpr float kReferenceInches = 2.456332f;

void Write(const std::shared_ptr<FloatAsset>& asset, float value) {
    if (asset) asset->Value(value);
}
} // namespace

void DragInput::Start() {
    const engine::ScreenSize screen = gameObject().engine().screen();
    if (screen.width != 0 && screen.height != 0 && screenDpi != 0) {
        // The shorter side in inches relative to the reference: 1080 pixels at 400 dpi is 2.7
        // inches, a factor of about 1.1.
        screenFactor = static_cast<float>(std::min(screen.width, screen.height)) / screenDpi /
                       kReferenceInches;
    } else {
        screenFactor = 1;
        engine::Debug::LogWarning("Unsupported screen - not enough info!");
    }
    if (useLimitSensitive) {
        listened_ = useLimitSensitive;
        // The sensitivity changes here, so restarting from the current outputs avoids a jump in
        // mid-drag.
        listened_->AddListener(*this, [this](const bool&) {
            dragPhase = Phase::None;
            dragDelta = {};
        });
    }
}

void DragInput::OnDestroy() {
    if (listened_) listened_->RemoveListener(*this);
    listened_.reset();
}

void DragInput::Update() {
    const engine::InputState& input = gameObject().engine().input();
    const bool touching = input.pointerHeld();
    if (touching) {
        const engine::Vector2 p = input.pointerPosition();
        if (dragPhase == Phase::None) {
            startTouchPos = p;
            lastTouchPos = p;
            dragPhase = Phase::Start;
            startDragV = {ValueOf(outputX), ValueOf(outputY)};
        } else {
            dragPhase = Phase::Update;
        }
        lastTouchPos = p;
        const float width = static_cast<float>(gameObject().engine().screen().width);
        // Both axes are divided by the width, so equal finger travel counts equally in x and y.
        dragDelta = width > 0 ? (p - startTouchPos) * (1.f / width) : engine::Vector2{};
        if (dragPhase == Phase::Update) {
            float s = 0;
            // The clamp holds the screen's multiplier between 1 and 2: a factor of 1.5 with
            // `physicSizeFactor` 0.6 gives 1.3.
            if (ValueOf(useLimitSensitive))
                s = ValueOf(limitSensitive);
            else
                s = ValueOf(sensitive) *
                    (std::clamp((screenFactor - 1) * ValueOf(physicSizeFactor), 0.f, 1.f) + 1);
            float outX = startDragV.x + dragDelta.x * s;
            if (limitXSpace) {
                // std::clamp needs its low bound not above its high one, which the absolute value
                // ensures for a negative limit.
                const float limit = std::abs(limitXSpace->Value());
                outX = std::clamp(outX, -limit, limit);
            }
            Write(outputX, outX);
            Write(outputY, startDragV.y + dragDelta.y * s);
        }
    } else if (dragPhase == Phase::Start || dragPhase == Phase::Update) {
        dragPhase = Phase::None;
        dragDelta = {};
    }
    if (isTouch) isTouch->Value(touching);
}

void DragInput::ForceEnd() {
    Write(outputX, 0);
    Write(outputY, 0);
    dragPhase = Phase::None;
    dragDelta = {};
}

} // namespace Mirelo::VariableAsset
