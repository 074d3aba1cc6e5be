#pragma once
// Keeps the app's persistent objects once: a root object carrying it survives scene loads, and a
// copy made by loading its scene again goes at once, before any of its components wakes.

#include "engine/core/Component.h"

#include <map>
#include <string>

class GlobalData : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // The kept object of that name, or none.
    static engine::SceneObject* Kept(const std::string& name);

private:
    static inline std::map<std::string, engine::Ref<engine::SceneObject>> kept_;
};
