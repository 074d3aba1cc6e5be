#include "engine/backend/null/NullBackend.h"

namespace engine {

void NullBackend::PollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

} // namespace engine
