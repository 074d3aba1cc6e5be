#pragma once
// Screens opened on given frames of a screenshot run, so that pictures of popups over play can be
// taken from the command line ("--open pause@40").

#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptedScreen {
    std::string name;
    int frame = 0;
};

// "NAME@FRAME" with a known name and a frame from 1, or none.
std::optional<ScriptedScreen> ReadScriptedScreen(std::string_view text);
// The names "--open" knows, for the usage text.
const char* ScriptedScreenNames();

class ScriptedScreens : public engine::Component {
public:
    std::vector<ScriptedScreen> screens;
    void Update() override;

private:
    int frame_ = 0;
};
