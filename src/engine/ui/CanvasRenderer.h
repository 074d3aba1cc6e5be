#pragma once
// Draws every active UI canvas over the world, lowest sorting order first.

namespace engine {

class Engine;
class RenderDevice;

void DrawCanvases(Engine& engine, RenderDevice& device);

} // namespace engine
