/*
 * Hands over queued input once, in order, and counts frames, drawing the scene only while the
 * device records.
 */
#include "engine/backend/null/NullBackend.h"

#include "engine/render/SceneRenderer.h"

namespace engine {

void NullBackend::PollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

void NullBackend::Render(Engine& engine) {
    ++framesRendered_;
    if (device_.recording()) RenderScene(engine, device_);
}

} // namespace engine
