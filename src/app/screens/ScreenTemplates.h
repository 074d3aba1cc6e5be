#pragma once
// The templates of the game's screens: each builds one screen object (its canvas, its layout in
// the game's art and its screen component) for the screen manager to copy on first show.

#include "app/HudBuild.h"
#include "engine/core/Engine.h"

namespace screens {

// The anchors every screen places by.
using hud::kBottom;
using hud::kCentre;
using hud::kTop;

engine::Template LoadingScreen();
engine::Template PauseScreen();
engine::Template TimeUpScreen();
engine::Template SettingsScreen();
engine::Template BoosterScreen();
engine::Template GameConfigScreen();
engine::Template BoosterTutorialScreen();
engine::Template LoadingOverlayScreen();
engine::Template MessagePopupScreen();
engine::Template ClaimBoosterRewardPopupScreen();
engine::Template NoInternetConnectionPopupScreen();
engine::Template PetCollectionScreen();
engine::Template MainMenuScreen();
// The ticket shop as a popup.
engine::Template PopupTicketScreen();
// The desktop advert networks' full-screen test advert and bottom test banner.
engine::Template TestAdScreen();
engine::Template TestBannerScreen();

} // namespace screens
