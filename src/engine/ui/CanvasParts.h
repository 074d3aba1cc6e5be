#pragma once
// The UI parts of one scene object, found in one pass over its components; the event system and
// the canvas renderer walk canvas trees with it.

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct CanvasParts {
    static constexpr int kMaxGraphics = 4;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr; // enabled only
    Mask* mask = nullptr;         // enabled only
    bool clips = false;           // an enabled Mask or RectMask2D
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;

    static CanvasParts Of(const SceneObject& object) {
        CanvasParts p;
        for (const auto& c : object.components()) {
            Component* comp = c.get();
            if (auto* g = dynamic_cast<Graphic*>(comp)) {
                if (p.graphicCount < kMaxGraphics) p.graphics[p.graphicCount++] = g;
            } else if (auto* r = dynamic_cast<RectTransform*>(comp)) {
                if (!p.rect) p.rect = r;
            } else if (!comp->enabled()) {
                continue;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
                if (!p.group) p.group = group;
            } else if (auto* mask = dynamic_cast<Mask*>(comp)) {
                p.mask = mask;
                p.clips = true;
            } else if (dynamic_cast<RectMask2D*>(comp)) {
                p.clips = true;
            }
        }
        return p;
    }
};

} // namespace engine
