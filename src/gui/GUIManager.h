#pragma once
// The game's screen manager.

#include "framework/gui/GUIManagerBase.h"

class GUIManager : public RArereruza::GUI::GUIManagerBase {
public:
    // The live manager, or none.
    static GUIManager* Get() { return dynamic_cast<GUIManager*>(instance()); }
};
