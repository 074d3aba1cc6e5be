#pragma once
// Draws one frame: the world through the main camera, sorted, masked and culled, then the UI
// canvases over it. Back ends call it from Backend::Render.

namespace engine {

class Engine;
class RenderDevice;

void RenderScene(Engine& engine, RenderDevice& device);

} // namespace engine
