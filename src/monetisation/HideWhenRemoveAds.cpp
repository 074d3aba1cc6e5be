#include "monetisation/HideWhenRemoveAds.h"

#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "meta/UserDataService.h"

namespace {
engine::Routine HideLater(engine::SceneObject& object, float delay) {
    co_await engine::WaitForSeconds{delay};
    object.SetActive(false);
}
} // namespace

void HideWhenRemoveAds::OnEnable() {
    UserDataService::Instance()->OnRemoveAdsChanged.Add(*this, [this](bool) { Refresh(); });
    Refresh();
}

void HideWhenRemoveAds::OnDisable() {
    if (UserDataService* player = UserDataService::InstanceOrNull())
        player->OnRemoveAdsChanged.Remove(*this);
}

void HideWhenRemoveAds::Refresh() {
    // A routine of this object: it ends with the object, so no call lands on a freed one.
    if (UserDataService::Instance()->IsRemovedAds()) StartRoutine(HideLater(gameObject(), kDelay));
}
