#include "engine/ui/CanvasRenderer.h"

namespace engine {

void DrawCanvases(Engine&, RenderDevice&) {}

} // namespace engine
