#pragma once
// The developer panels: named drawing functions that the windowed back end shows with Dear ImGui
// while the panels are visible (F1 or the backquote key toggles them). Headless runs keep the
// registry but draw nothing. A panel's function makes ImGui calls for the panel's contents; the
// back end opens and closes its window.

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DevPanels {
public:
    using Id = uint64_t;
    using Draw = std::function<void()>;

    // Adds a panel; ids are never reused, 0 is none.
    static Id Add(std::string name, Draw draw);
    // A panel that goes when `owner` is destroyed, so its function never runs on a freed object.
    static Id Add(const Object& owner, std::string name, Draw draw);
    static void Remove(Id id);
    static void RemoveAll();

    static bool visible();
    static void SetVisible(bool visible);
    static void Toggle();

    // Names of the live panels, in the order they were added.
    static std::vector<std::string> names();
    // Calls `show` with each live panel's id, name and function, in the order they were added. A
    // panel may add or remove panels (itself included) while it draws; one added meanwhile is
    // shown from the next call on.
    static void
    ForEach(const std::function<void(Id id, const std::string& name, const Draw& draw)>& show);

private:
    struct Panel {
        Id id = 0;
        std::string name;
        std::shared_ptr<Draw> draw;
        detail::Life owner; // none for an unowned panel
        bool owned = false;
    };
    struct State {
        std::vector<Panel> panels;
        Id nextId = 1;
        bool visible = false;
    };
    static State& state();
    static bool Live(const Panel& p) { return !p.owned || p.owner.alive(); }
};

} // namespace engine
