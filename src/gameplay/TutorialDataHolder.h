#pragma once
// On the root of a level made as a scene template: the one move its tutorial teaches (this bolt
// into that hole) and the two lines shown while it is made.

#include "engine/core/Component.h"

#include <string>

class Bolt;
class BoardHole;

class TutorialDataHolder : public engine::Component {
public:
    engine::Ref<Bolt> targetBolt;
    engine::Ref<BoardHole> targetHole;
    // Shown while the bolt is to be picked up, at this local height of the text label.
    std::string text1;
    float yText1 = 0;
    // Shown while the hole is to be tapped.
    std::string text2;
    float yText2 = 0;
};
