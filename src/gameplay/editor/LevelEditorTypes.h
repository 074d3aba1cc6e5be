#pragma once
// The kinds of object and the pointer actions of the level editor.

#include <string_view>

enum class CurrentObjectType { Board = 0, Bar = 1, BoardHole = 2, Bolt = 3, HoleMask = 4, Key = 5 };

enum class ActionType { Free = 0, Add = 1, Edit = 2, Delete = 3, Move_Camera = 4 };

// "Bar", "BoardHole", ...; "Move_Camera" for the camera action.
std::string_view ObjectTypeName(CurrentObjectType type);
std::string_view ActionName(ActionType action);
