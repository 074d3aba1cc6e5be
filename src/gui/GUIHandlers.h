/*
 * Gives each screen a handler type of its own that adds nothing to the shared base, so the
 * handlers differ by type alone. The order of declaration carries no meaning: MainMenuHandler
 * stands last here but has id 1 in GUIName, while PauseHandler stands second and has id 2.
 */
#pragma once
// One thin handler per screen: show and hide go to the handler base.

#include "framework/gui/GUIHandlerBase.h"

class LoadingHandler : public RArereruza::GUI::GUIHandlerBase {};
class PauseHandler : public RArereruza::GUI::GUIHandlerBase {};
class TimeUpHandler : public RArereruza::GUI::GUIHandlerBase {};
class SettingsHandler : public RArereruza::GUI::GUIHandlerBase {};
class BoosterHandler : public RArereruza::GUI::GUIHandlerBase {};
class GameConfigHandler : public RArereruza::GUI::GUIHandlerBase {};
class BoosterTutorialHandler : public RArereruza::GUI::GUIHandlerBase {};
class LoadingOverlayHandler : public RArereruza::GUI::GUIHandlerBase {};
class MessagePopupHandler : public RArereruza::GUI::GUIHandlerBase {};
class ClaimBoosterRewardPopupHandler : public RArereruza::GUI::GUIHandlerBase {};
class NoInternetConnectionPopupHandler : public RArereruza::GUI::GUIHandlerBase {};
class PetCollectionHandler : public RArereruza::GUI::GUIHandlerBase {};
class MainMenuHandler : public RArereruza::GUI::GUIHandlerBase {};
