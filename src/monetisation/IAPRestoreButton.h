#pragma once
// The store's restore hook: never visible (it deactivates its object before its first frame);
// a successful restore of transactions re-applies the lasting entitlements.

#include "engine/core/Component.h"

#include <string>

class IAPRestoreButton : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void OnTransactionsRestored(bool success, const std::string& error);
};
