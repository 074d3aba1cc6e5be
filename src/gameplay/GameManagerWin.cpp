// The play controller's win path: the progression of the level just won, the win panel, the
// reload into the hard stage, and continue and claim after a hard win.

#include "gameplay/GameManager.h"

#include "analytics/FirebaseConfig.h"
#include "engine/core/Preferences.h"
#include "gameplay/Level.h"
#include "gui/SoundName.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "meta/pets/GameplayPetRescue.h"
#include "meta/win/ProgressionConfigAsset.h"
#include "meta/win/WinPanel.h"
#include "monetisation/AdsService.h"

#include <algorithm>

using engine::PlayerPrefs;

// The first range holding the level wins; with no config or no match the defaults come back. For a
// range from 11 to 20, level 15 gives current 5 of total 10, and level 20 gives 10 of 10 and, on a
// hard stage, isClear.
ProgressionDisplayData GameManager::CalculateProgression(bool isHard, int currentPassLevel) const {
    ProgressionDisplayData data;
    if (!progressionConfigAsset) return data;
    const UserDataService* player = UserDataService::Instance();
    for (const ProgressionConfig& range : progressionConfigAsset->progressions) {
        if (currentPassLevel < range.start || currentPassLevel > range.clear) continue;
        data.progression = range;
        data.inProgress = true;
        data.current = currentPassLevel - range.start + 1;
        data.total = range.clear - range.start + 1;
        data.isClear = currentPassLevel >= range.clear;
        if (player) {
            const std::vector<int32_t>& claimed = player->UserData().progressionClaimed;
            // A claimed range is known by its start level. It keeps its counts but no longer reads
            // as in progress or clear, so ShowWinPanel owes no tickets for it again.
            if (std::find(claimed.begin(), claimed.end(), range.start) != claimed.end()) {
                data.inProgress = false;
                data.isClear = false;
            }
        }
        break;
    }
    // Only the hard stage can finish a range; an easy win on its last level still shows the full
    // count.
    if (!isHard) data.isClear = false;
    return data;
}

std::string GameManager::WinPetId() const {
    if (!gameplayPetRescue) return {};
    return gameplayPetRescue->RandomPetId().value_or("");
}

// The stage advance and any tickets owed are stored before the first wait, so quitting while the
// panel is up keeps them. The later waits only pace what the player sees.
engine::Routine GameManager::ShowWinPanel() {
    UserDataService* player = UserDataService::Instance();
    if (player) player->UserData().isNewUser = false;
    DeselectCurrentBolt();
    const int index = PlayerPrefs::GetInt(CURRENT_LEVEL, 0);
    // Stages alternate by index: 6 is an easy stage and 7 its hard partner.
    const bool hard = index % 2 != 0;
    const int wonLevel = GameService::CurrentLevel();
    const ProgressionDisplayData progression = CalculateProgression(hard, wonLevel);
    // Cleared first, so that a win that owes nothing cannot pay an earlier win's tickets.
    tickedToClaim = 0;
    if (progression.progression && progression.isClear) {
        tickedToClaim = progression.progression->ticked;
        if (player) {
            player->SetUnClaimedTicket(tickedToClaim);
            // Recorded with the tickets owed in the same write, so that a replay of the range
            // (or a restart before the claim) never pays it again.
            std::vector<int32_t>& claimed = player->UserData().progressionClaimed;
            const int start = progression.progression->start;
            if (std::find(claimed.begin(), claimed.end(), start) == claimed.end())
                claimed.push_back(start);
        }
    }
    if (player) player->Save(true);
    PlayerPrefs::SetInt(CURRENT_LEVEL, index + 1);
    PlayerPrefs::Save();
    co_await engine::EndOfFrame{};

    PlaySFX(SoundName::sub_level_win);
    engine::Ref<::WinPanel> panel = WinPanel;
    if (panel) {
        panel->gameObject().SetActive(true);
        panel->Show(wonLevel, hard, timer, progression, WinPetId());
    }
    co_await engine::WaitForSeconds{1};

    if (panel && panel->checkGO) panel->checkGO->SetActive(false);
    if (level) level->Hide();
    if (hard && panel) co_await panel->ShowHardCongrats(wonLevel, timer, progression);
    // CanShownIS is asked last because under the level-spacing rule it also stores this level as
    // the last one shown; asking it when the earlier tests fail would shift the spacing.
    if (hard && wonLevel >= GameService::AdsRemoteConfig().adsFirstShowAtLevel && CanShownIS())
        if (auto* ads = RArereruza::Services::AdsService::InstanceOrNull())
            ads->ShowInterstitial({}, {}, {}, {}, "ad_interstitial_win", "ad_interstitial_win");
    co_await engine::WaitForSeconds{1};

    // The stored index was advanced above, so after an easy win it already points at the hard
    // partner. A hard win starts no reload here.
    if (!hard) StartRoutine(IReloadLevel());
}

void GameManager::NextLevelBtn(bool addLevel) {
    if (WinPanel) WinPanel->gameObject().SetActive(false);
    // ShowWinPanel has already moved the index on by one, so passing true after a win moves it one
    // stage further.
    if (addLevel) {
        PlayerPrefs::SetInt(CURRENT_LEVEL, PlayerPrefs::GetInt(CURRENT_LEVEL, 0) + 1);
        PlayerPrefs::Save();
    }
    if (GameService* service = GameService::Instance()) service->PlayGame();
}

void GameManager::ClaimTicked() {
    const int tickets = tickedToClaim;
    // A second press of the claim button pays nothing.
    tickedToClaim = 0;
    if (UserDataService* player = UserDataService::Instance()) {
        player->SetUnClaimedTicket(0);
        if (tickets > 0) player->AddTicket(tickets);
        // The claim is on disk before anything else happens, as the win that owed it was.
        PlayerPrefs::Save();
    }
    if (WinPanel) WinPanel->ClaimedReward();
}
