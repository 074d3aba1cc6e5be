// The play controller's side of the tutorial: which one a level starts, whether one is running,
// and how far a tap reaches.

#include "gameplay/GameManager.h"

#include "gameplay/TutorialController.h"
#include "gameplay/TutorialDataHolder.h"
#include "meta/DevTool.h"

bool GameManager::IsTutorial() const {
    const TutorialController* tutorial = tutorialController.get();
    return tutorial && !tutorial->Completed;
}

float GameManager::TouchRadius() {
    return DevTool::TouchSize().value_or(DEFAULT_TOUCH_SIZE);
}

void GameManager::CheckShowTutorial(
    engine::SceneObject* levelRoot,
    const std::optional<std::vector<XmlTutorialData>>& xmlTutorialData) {
    TutorialController* tutorial = tutorialController.get();
    if (!tutorial) return;
    if (levelRoot)
        if (TutorialDataHolder* holder = levelRoot->GetComponent<TutorialDataHolder>()) {
            tutorial->StartTutorial(*this, *holder);
            return;
        }
    if (xmlTutorialData && !xmlTutorialData->empty())
        tutorial->StartTutorial(*this, *xmlTutorialData);
}
