#pragma once
// The purchase popups' handlers: show and hide go to the handler base.

#include "framework/gui/GUIHandlerBase.h"

class RemoveAdsPopupHandler : public RArereruza::GUI::GUIHandlerBase {};
class StarterPackPopupHandler : public RArereruza::GUI::GUIHandlerBase {};
class VipSubscriptionPopupHandler : public RArereruza::GUI::GUIHandlerBase {};
// The test store's purchase sheet.
class TestStoreSheetHandler : public RArereruza::GUI::GUIHandlerBase {};
