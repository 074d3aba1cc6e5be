#include "meta/GlobalData.h"

#include "engine/core/Engine.h"

void GlobalData::Awake() {
    engine::SceneObject& self = gameObject();
    engine::Engine& engine = self.engine();
    if (!self.transform().parent()) engine.DontDestroyOnLoad(self);
    // A kept object of an engine that is gone (a finished test, a restart) does not count.
    if (engine::SceneObject* kept = Kept(self.name()); kept && kept != &self) {
        // Inactive, the copy's other components never wake; it is gone at the end of the frame.
        self.SetActive(false);
        engine.Destroy(&self);
        return;
    }
    kept_[self.name()] = &self;
}

void GlobalData::OnDestroy() {
    auto it = kept_.find(gameObject().name());
    if (it != kept_.end() && it->second.get() == &gameObject()) kept_.erase(it);
}

engine::SceneObject* GlobalData::Kept(const std::string& name) {
    auto it = kept_.find(name);
    return it == kept_.end() ? nullptr : it->second.get();
}
