#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

void EventSystem::Process(InputState&) {}

} // namespace engine
