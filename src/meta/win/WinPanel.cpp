/*
 * Runs the panel from the check mark to the next level or the progression screen. Show resets the
 * objects and stores the level, IShowCongrats stores the progression data and collects the card's
 * rewards, and ContinueResult later reads that state to move on or to start two routines side by
 * side. Show has to come first for each win, because the sticker routine reads the level it stored
 * and the reward list is only appended to afterwards. The booster popup opens from the sticker
 * routine, or from ClaimedReward while tickets are still unclaimed.
 */
#include "meta/win/WinPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/boosters/ClaimBoosterRewardPopup.h"
#include "gui/AudioController.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/SoundName.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "meta/pets/PetConfigAsset.h"
#include "meta/win/CardItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr float kCongratsDelay = 0.5f;
constexpr float kCardFade = 0.5f;
constexpr float kScreenFade = 0.2f;
constexpr float kScreenSettle = 0.25f;
constexpr float kBarFill = 0.5f;
// Both popup delays count from the end of kScreenSettle: the ticket popup comes at 0.25 + 0.8 =
// 1.05 s, the booster check at 0.25 + 1.5 = 1.75 s.
constexpr float kRewardPopupDelay = 0.8f;
constexpr float kStickerPopupDelay = 1.5f;

void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

std::string Upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for a negative char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool IsBooster(const std::string& type) {
    return Upper(type) == "BOOSTER";
}

// Nearest whole number, halves to the even one, whatever the rounding mode.
long long RoundHalfEven(double value) {
    // 2.5 gives lower 2 and rest 0.5, and stays 2 because 2 is even; 3.5 becomes 4.
    const double lower = std::floor(value);
    const double rest = value - lower;
    long long whole = static_cast<long long>(lower);
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0)) ++whole;
    return whole;
}

// Times read between none and a week of seconds; a time that is no number reads as none.
constexpr float kLongestTime = 7 * 24 * 3600;

void PlaySFX(std::string_view name) {
    if (AudioController* audio = AudioController::Instance()) audio->PlaySFX(name, 1, 0);
}

} // namespace

std::string WinPanel::TimeText(float time) {
    // NaN is tested first because clamp would let it through; the clamp then keeps the casts to
    // whole numbers in range.
    time = std::isnan(time) ? 0.f : std::clamp(time, 0.f, kLongestTime);
    if (time >= 60) {
        // 125.5 s gives 2 minutes and a remainder of 5.5, which rounds to 6 seconds.
        const long long minutes = static_cast<long long>(std::floor(time / 60));
        return fmt::format("YOU TOOK {0} MINUTE {1} SECONDS", minutes,
                           RoundHalfEven(std::fmod(time, 60.f)));
    }
    return fmt::format("YOU TOOK {0} SECONDS", RoundHalfEven(time));
}

// The panel's own asset wins over the service's. The result can be null, so callers test it.
const PetConfigAsset* WinPanel::Catalogue() const {
    if (petConfigAsset) return petConfigAsset.get();
    GameService* service = GameService::Instance();
    return service ? service->petConfigAsset() : nullptr;
}

void WinPanel::Awake() {
    Catalogue();
}

void WinPanel::Show(int wonLevel, bool, float, ProgressionDisplayData, std::string) {
    level = wonLevel;
    SetActive(checkGO, true);
    SetActive(congratsGO, false);
    SetActive(tickedBox, false);
    SetActive(rewardPopup, false);
    if (LevelCompleteScreen) LevelCompleteScreen->gameObject().SetActive(false);
    if (cardItem) cardItem->gameObject().SetActive(false);
    SetActive(petImageGO, false);
    SetActive(backdrop, false);
    // IShowCongrats only appends, so without this the rewards of an earlier win would show up
    // again in the popup.
    stickerRewards.clear();
}

engine::Routine WinPanel::ShowHardCongrats(int wonLevel, float time, ProgressionDisplayData shown) {
    co_await IShowCongrats(wonLevel, time, std::move(shown));
}

engine::Routine WinPanel::IShowCongrats(int wonLevel, float time, ProgressionDisplayData shown) {
    // Kept in the member because ContinueResult and IShowProgression need it after this routine
    // has ended.
    data = std::move(shown);
    if (timeText) timeText->text = TimeText(time);
    co_await engine::WaitForSeconds{kCongratsDelay};

    SetActive(checkGO, false);
    SetActive(backdrop, true);
    SetActive(congratsGO, true);
    PlaySFX(SoundName::level_win);
    co_await engine::EndOfFrame{};

    const PetConfigAsset* catalogue = Catalogue();
    // Without a catalogue an empty lookup stands in, so the code below needs a single test.
    const CardRewardLookup card =
        catalogue ? catalogue->GetCardRewardConfig(wonLevel) : CardRewardLookup{};
    if (card.reward) {
        if (cardItem) cardItem->Init(*card.reward, card.group, card.stickers, wonLevel);
        UserDataService* player = UserDataService::Instance();
        // Boosters are credited here, not when the popup opens; the list is kept for that later
        // popup. The type matches in any letter case and the id is credited in upper case, the
        // same form the popup gets.
        for (const Reward& reward : card.reward->rewards) {
            if (IsBooster(reward.type) && player)
                player->AddBooster(Upper(reward.value), reward.amount);
            stickerRewards.push_back(reward);
        }
        SetActive(petImageGO, false);
        if (cardItem) cardItem->gameObject().SetActive(true);
        if (canvasGroupCardItem) {
            canvasGroupCardItem->SetAlpha(0);
            engine::DOFade(*canvasGroupCardItem, 1, kCardFade);
        }
    }
}

void WinPanel::ContinueResult() {
    // True both for a level outside the ranges and for a range already claimed: there is no
    // progress to show, so the game moves on at once.
    if (!data.inProgress) {
        if (gameManager) gameManager->NextLevelBtn(false);
        return;
    }
    // Each routine keeps its own timing; the first works from data, the second from level and the
    // catalogue.
    StartRoutine(IShowProgression());
    StartRoutine(IShowStickerProgress());
}

engine::Routine WinPanel::IShowProgression() {
    SetActive(congratsGO, false);
    if (LevelCompleteScreen) LevelCompleteScreen->SetAlpha(0);
    if (txtTicked) txtTicked->text = fmt::format("{0}/{1}", data.current, data.total);
    const std::string amount = fmt::format("X{0}", data.progression ? data.progression->ticked : 0);
    if (txtTickedAmount) txtTickedAmount->text = amount;
    if (txtRewardAmount) txtRewardAmount->text = amount;
    // Emptied while the screen is still transparent, so the bar is seen filling from zero after
    // the fade.
    if (progress) progress->SetFillAmount(0);
    if (LevelCompleteScreen) {
        LevelCompleteScreen->gameObject().SetActive(true);
        engine::DOFade(*LevelCompleteScreen, 1, kScreenFade);
    }
    co_await engine::WaitForSeconds{kScreenSettle};

    // The cast avoids integer division, which would give 0 for an unfinished range: level 3 of 5
    // fills to 0.6. A total of 0 leaves the bar empty.
    if (progress && data.total > 0)
        engine::DOFillAmount(*progress, static_cast<float>(data.current) / data.total, kBarFill);
    SetActive(tickedBox, data.inProgress);
    if (!data.isClear) co_return;
    co_await engine::WaitForSeconds{kRewardPopupDelay};
    SetActive(rewardPopup, true);
}

void WinPanel::SetStickerText(int shown, int amount) {
    if (txtStickerProgress) txtStickerProgress->text = fmt::format("{0}/{1}", shown, amount);
}

engine::Routine WinPanel::IShowStickerProgress() {
    const PetConfigAsset* catalogue = Catalogue();
    const CardRewardLookup card =
        catalogue ? catalogue->GetCardRewardConfig(level) : CardRewardLookup{};
    // A level without a card hides the group and ends here, before the booster popup is
    // considered.
    if (!card.reward) {
        SetActive(unlockStickerGroup, false);
        co_return;
    }
    SetActive(unlockStickerGroup, true);
    const int amount = static_cast<int>(card.stickers.size());
    int current = 0;
    for (const StickerConfig& sticker : card.stickers)
        if (catalogue->IsStickerCollected(sticker.id, level)) ++current;
    const float target = amount > 0 ? static_cast<float>(current) / amount : 0.f;
    // The bar and text start one sticker short so that the newest one is seen being added: with 4
    // of 9 collected they start at 3/9 and end at 4/9. With no collected stickers both start at 0,
    // and an empty card avoids the division.
    if (stickerProgress) {
        engine::DOKill(*stickerProgress);
        stickerProgress->SetFillAmount(
            amount > 0 ? std::max(0.f, static_cast<float>(current - 1) / amount) : 0.f);
    }
    SetStickerText(std::min(std::max(current - 1, 0), amount), amount);
    co_await engine::WaitForSeconds{kScreenSettle};

    engine::Ref<WinPanel> self(this);
    if (stickerProgress) {
        // The number changes only when the bar arrives. The tween may outlast the panel, hence the
        // Ref.
        engine::DOFillAmount(*stickerProgress, target, kBarFill)
            .OnComplete([self, current, amount] {
                if (self) self->SetStickerText(std::min(current, amount), amount);
            });
    } else {
        SetStickerText(std::min(current, amount), amount);
    }
    co_await engine::WaitForSeconds{kStickerPopupDelay};

    // While tickets wait to be claimed the popup is held back, and ClaimedReward opens it once the
    // ticket popup is closed.
    const UserDataService* player = UserDataService::Instance();
    if (!player || player->UnClaimedTicket() == 0) CheckAdnShowClaimStickerReward();
}

void WinPanel::ClaimedReward() {
    PlaySFX(SoundName::reward_claim);
    SetActive(rewardPopup, false);
    CheckAdnShowClaimStickerReward();
}

void WinPanel::CheckAdnShowClaimStickerReward() {
    // The list is read but not emptied here; Show does that at the next win.
    if (stickerRewards.empty()) return;
    ClaimBoosterRewardPopup::Data popup;
    for (const Reward& reward : stickerRewards) {
        popup.boosterIds.push_back(Upper(reward.value));
        popup.boosterAmounts.push_back(reward.amount);
    }
    // A function that does nothing, rather than an unset one, so calling it on close is valid.
    popup.OnClose = [] {};
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_ClaimBoosterRewardPopupHandler, {popup});
}
