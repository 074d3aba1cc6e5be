/*
 * Keeps one process-wide list of panels that every function here reads or changes through state().
 * Panels whose owner has died are skipped by names() and erased at the start of the next ForEach.
 */
#include "engine/app/DevPanels.h"

#include <algorithm>

namespace engine {

DevPanels::State& DevPanels::state() {
    // Built on first use, so a panel can be added even during static initialization.
    static State s;
    return s;
}

DevPanels::Id DevPanels::Add(std::string name, Draw draw) {
    State& s = state();
    const Id id = s.nextId++;
    // The function is held by shared pointer, so one that removes its own panel stays alive in
    // ForEach's copy until it returns.
    s.panels.push_back({id, std::move(name), std::make_shared<Draw>(std::move(draw)), {}, false});
    return id;
}

DevPanels::Id DevPanels::Add(const Object& owner, std::string name, Draw draw) {
    State& s = state();
    const Id id = s.nextId++;
    s.panels.push_back(
        {id, std::move(name), std::make_shared<Draw>(std::move(draw)), owner.life(), true});
    return id;
}

void DevPanels::Remove(Id id) {
    std::erase_if(state().panels, [id](const Panel& p) { return p.id == id; });
}

void DevPanels::RemoveAll() {
    state().panels.clear();
}

bool DevPanels::visible() {
    return state().visible;
}

void DevPanels::SetVisible(bool visible) {
    state().visible = visible;
}

void DevPanels::Toggle() {
    state().visible = !state().visible;
}

std::vector<std::string> DevPanels::names() {
    std::vector<std::string> out;
    for (const Panel& p : state().panels)
        if (Live(p)) out.push_back(p.name);
    return out;
}

void DevPanels::ForEach(const std::function<void(Id, const std::string&, const Draw&)>& show) {
    std::erase_if(state().panels, [](const Panel& p) { return !Live(p); });
    // A copy, because drawing may change the list; each is checked again before it is shown.
    const std::vector<Panel> panels = state().panels;
    for (const Panel& p : panels) {
        const auto& now = state().panels;
        const bool present =
            std::any_of(now.begin(), now.end(), [&](const Panel& q) { return q.id == p.id; });
        // An earlier panel may have destroyed this one's owner without removing the panel, so
        // being listed is not enough.
        if (present && Live(p)) show(p.id, p.name, *p.draw);
    }
}

} // namespace engine
