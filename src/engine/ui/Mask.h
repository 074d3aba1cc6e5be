#pragma once
// Clipping for scroll views and panels: what lies below the element is drawn, and receives
// presses, only inside its rectangle. Mask uses the element's rectangle (its graphic is the mask
// shape, drawn when showMaskGraphic); RectMask2D needs no graphic.

#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

class RectMask2D : public Component {};

} // namespace engine
