#include "meta/pets/CollectionIcon.h"

#include "gui/GUIManager.h"
#include "gui/GUIName.h"

void CollectionIcon::OnCollectionButtonClicked() {
    // The "impression_home_collection" event joins here once the analytics dispatcher exists.
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_PetCollectionHandler);
}
