#pragma once
// The album button of the main menu: opens the pet album.

#include "engine/core/Component.h"

class CollectionIcon : public engine::Component {
public:
    void OnCollectionButtonClicked();
};
