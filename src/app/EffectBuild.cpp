/*
 * Makes templates for pooled one-shot bursts; each template keeps its look function and applies it
 * to the instances it builds.
 */
#include "app/EffectBuild.h"

#include "gui/AutoDisable.h"

#include <utility>

using namespace engine;

namespace effect {

Template Burst(std::string name, const char* sortingLayer, int sortingOrder,
               std::function<void(ParticleBurst&)> look, float seconds) {
    // The layer name is kept as a pointer, so it must outlive the template, as a literal does.
    return {std::move(name),
            [sortingLayer, sortingOrder, look = std::move(look), seconds](SceneObject& root) {
                auto& burst = root.AddComponent<ParticleBurst>();
                burst.playOnAwake = false;
                burst.SetSortingLayerName(sortingLayer);
                burst.sortingOrder = sortingOrder;
                // Runs after the settings above, so a look can override them.
                look(burst);
                auto& autoDisable = root.AddComponent<AutoDisable>();
                autoDisable.TimeDisable = seconds;
                autoDisable.usePool = true;
            }};
}

} // namespace effect
