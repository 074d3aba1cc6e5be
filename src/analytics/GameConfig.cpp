/*
 * Runs a dialog with two faces: a keypad for the unlock code, then the switches and actions behind
 * it. Show puts it back to the locked face and binds the switches, whose handlers write to DevTool
 * as soon as they are flipped. Confirm checks the entry against the settings and swaps the two
 * groups, while a wrong entry raises a notice that the next accepted key takes down. Widgets and
 * services are looked up when a handler runs, and a missing one is skipped.
 */
#include "analytics/GameConfig.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "gui/GUIManager.h"
#include "gui/GUIName.h"
#include "gui/MessagePopup.h"
#include "level/InvariantNumber.h"
#include "level/LevelConfigAsset.h"
#include "meta/DevTool.h"
#include "meta/GameService.h"
#include "meta/UserDataService.h"
#include "monetisation/AdsService.h"
#include "monetisation/AdsServiceIronSource.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

namespace {

constexpr int kTicketsAdded = 1000;

// The code field's shake after a wrong code: side to side, dying away, in real time.
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeDistance = 24; // canvas units
// Full cycles in one shake: 4 in 0.4 seconds is ten a second.
constexpr float kShakeSwings = 4;
// The shake is found by this id, so both Show and a second wrong code can end it without keeping a
// handle.
constexpr const char* kShakeId = "GameConfig.WrongCodeShake";

// Shows the switch's value on the toggle and makes `onChange` its only listener.
void Bind(engine::Toggle* toggle, bool value, std::function<void(bool)> onChange) {
    if (!toggle) return;
    // Show binds again at every opening, so without this clear the handlers would pile up and one
    // flip would run several of them.
    toggle->onValueChanged.Clear();
    toggle->SetIsOnWithoutNotify(value);
    toggle->onValueChanged.Add(std::move(onChange));
}

// An empty reference is passed over, so the dialog still works when one of its groups is not set.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (engine::SceneObject* o = object.get()) o->SetActive(on);
}

} // namespace

// Only the entry is trimmed; the configured code is compared exactly as the settings hold it.
// Missing settings count as no code.
bool GameConfig::IsUnlockCode(const std::string& entry) {
    const std::shared_ptr<const engine::Settings> settings = engine::Settings::Current();
    const std::string code = settings ? settings->GetString(UNLOCK_CODE_SETTING) : std::string();
    // With no code configured the dialog stays locked rather than opening to an empty entry.
    return !code.empty() && InvariantNumber::Trim(entry) == code;
}

// The whole reset runs before the base class shows the dialog, so neither an earlier unlock nor an
// earlier entry is carried into the new opening.
bool GameConfig::Show(const RArereruza::GUI::GUIParams& parameter) {
    SetActive(passwordGroup, true);
    SetActive(contentGroup, false);
    SetActive(loading, false);
    if (engine::InputField* input = passwordInput.get()) input->SetTextWithoutNotify("");
    // Ending the shake as completed puts the field at t = 1, where its offset is zero; dropped in
    // mid-swing, it would stay off its place.
    engine::Tweens::KillById(kShakeId, true);
    HideWrongCode();
    if (engine::CanvasGroup* toast = ticketToast.get()) {
        // A notice from the last opening may still be waiting to fade, so its tween is stopped
        // before it is hidden.
        engine::DOKill(*toast);
        toast->gameObject().SetActive(false);
    }

    // One toggle drives two switches: the reporter at start and logging now. Turning it on also
    // opens the reporter at once; turning it off does not close one already open.
    Bind(enableLogToggle.get(), DevTool::ShowReporterOnStart(), [](bool on) {
        DevTool::SetShowReporterOnStart(on);
        DevTool::SetEnableLog(on);
        if (on) DevTool::ShowReporter();
    });
    Bind(hideGameplayUIToggle.get(), DevTool::HideGameplayUI(),
         [](bool on) { DevTool::SetHideGameplayUI(on); });
    // The switch is stored in either case, and an advert service that already exists also takes
    // the change at once as its debug mode.
    Bind(disableAdsToggle.get(), DevTool::DisableAds(), [](bool on) {
        DevTool::SetDisableAds(on);
        if (auto* ads = RArereruza::Services::AdsService::InstanceOrNull()) ads->SetDebugMode(on);
    });
    Bind(showDevToolToggle.get(), DevTool::ShowGameplayDevTool(),
         [](bool on) { DevTool::SetShowGameplayDevTool(on); });
    Bind(debugModeToggle.get(), DevTool::DebugMode(), [](bool on) { DevTool::SetDebugMode(on); });
    return GUIBase::Show(parameter);
}

void GameConfig::OnDigitBtnClicked(int digit) {
    engine::InputField* input = passwordInput.get();
    // Outside 0 to 9 the sum below would give a character that is no digit: 10 would type a colon.
    if (!input || digit < 0 || digit > 9) return;
    HideWrongCode();
    input->SetText(input->text() + static_cast<char>('0' + digit));
}

void GameConfig::OnEraseBtnClicked() {
    engine::InputField* input = passwordInput.get();
    if (!input || input->text().empty()) return;
    HideWrongCode();
    std::string text = input->text();
    // A whole UTF-8 character: its continuation bytes, then its lead byte.
    while (text.size() > 1 && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    // Takes the lead byte, or the only byte of a plain character. For "1é", bytes 31 C3 A9, the
    // loop drops A9 and this drops C3, leaving "1". The text cannot be empty here, because of the
    // check at the top.
    text.pop_back();
    input->SetText(std::move(text));
}

void GameConfig::OnClearEntryBtnClicked() {
    HideWrongCode();
    if (engine::InputField* input = passwordInput.get()) input->SetText("");
}

void GameConfig::OnConfirmBtnClicked() {
    const engine::InputField* input = passwordInput.get();
    if (!input) return;
    if (!IsUnlockCode(input->text())) {
        // The wrong entry stays in the field, so the user can correct it with the erase key.
        ShowWrongCode();
        return;
    }
    HideWrongCode();
    SetActive(passwordGroup, false);
    SetActive(contentGroup, true);
}

void GameConfig::ShowWrongCode() {
    if (engine::Text* line = wrongCodeText.get()) line->gameObject().SetActive(true);
    engine::InputField* input = passwordInput.get();
    if (!input) return;
    engine::RectTransform& field = engine::RectOf(input->gameObject());
    // A shake still running is cut short where the field rests, so shakes never add up.
    engine::Tweens::KillById(kShakeId, true);
    // Read after the kill, since a position taken in mid-swing would become the new resting place
    // and the field would creep sideways.
    const engine::Vector2 rest = field.anchoredPosition();
    // The tween holds this bare pointer, so the link to the input's object below is what stops it
    // from outliving the field.
    engine::RectTransform* f = &field;
    engine::Tweens::Float(0, 1, kShakeSeconds,
                          [f, rest](float t) {
                              // A sine under a falling envelope: at t = 1/16 the sine is 1 and the
                              // field stands 24 * 15/16 = 22.5 units to the right; at t = 1 the
                              // envelope is zero and it is back at rest.
                              const float swing =
                                  std::sin(t * kShakeSwings * 2 * 3.14159265f) * (1 - t);
                              f->SetAnchoredPosition({rest.x + kShakeDistance * swing, rest.y});
                          })
        .SetEase(engine::Ease::Linear)
        .SetId(kShakeId)
        .SetUpdate(true)
        .SetLink(input->gameObject());
}

// Hides the line only; a shake in progress runs out by itself.
void GameConfig::HideWrongCode() {
    if (engine::Text* line = wrongCodeText.get()) line->gameObject().SetActive(false);
}

void GameConfig::OnUpdateLevelsBtnClicked() {
    // Presses during a refresh are ignored, so two updates of the catalogue never overlap from
    // this dialog.
    if (updating_.running()) return;
    updating_ = StartRoutine(IUpdateLevels());
}

// The loading sign stays up while the routine is suspended in the catalogue's update. With no
// service or no catalogue there is no wait, and the sign is taken down again straight away.
engine::Routine GameConfig::IUpdateLevels() {
    SetActive(loading, true);
    if (GameService* service = GameService::Instance())
        if (LevelConfigAsset* catalogue = service->levelConfigAsset())
            co_await catalogue->UpdateConfig();
    SetActive(loading, false);
}

void GameConfig::OnAddTicketsBtnClicked() {
    UserDataService* player = UserDataService::Instance();
    if (!player) return;
    // The tickets go in before the notice is built, because the notice reads the new balance from
    // the player's data.
    player->AddTicket(kTicketsAdded);
    ShowTicketToast(kTicketsAdded);
}

void GameConfig::ShowTicketToast(int added) {
    engine::CanvasGroup* toast = ticketToast.get();
    if (!toast) return;
    if (engine::Text* amount = ticketToastAmount.get())
        amount->text = "+" + engine::NumberFormat::N0(static_cast<int64_t>(added)) + " TICKETS";
    if (engine::Text* balance = ticketToastBalance.get())
        if (const UserDataService* player = UserDataService::Instance())
            balance->text =
                "You have " + engine::NumberFormat::N0(static_cast<int64_t>(player->Ticket()));
    engine::Transform& t = toast->transform();
    // The fade belongs to the group and the scaling to its transform, so both need a kill. On a
    // second press, the first notice's fade would otherwise hide the new one too early.
    engine::DOKill(*toast);
    engine::DOKill(t);
    toast->gameObject().SetActive(true);
    toast->SetAlpha(1);
    t.SetLocalScale({0.6f, 0.6f, 1});
    engine::DOScale(t, 1, 0.2f).SetEase(engine::Ease::OutBack).SetUpdate(true);
    engine::CanvasGroup* group = toast;
    // The wait and the fade add up to 1.4 + 0.3 = 1.7 seconds from the press, after which the
    // object is switched off.
    engine::DOFade(*toast, 0, kToastFade)
        .SetDelay(kToastSeconds)
        .SetUpdate(true)
        .OnComplete([group] { group->gameObject().SetActive(false); });
}

// Deletes all stored preferences, not just this dialog's switches, and saves the deletion before
// asking the engine to quit.
void GameConfig::OnClearCacheBtnClicked() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    GameService::ResetPlayingDayCache();
    gameObject().engine().Quit();
}

void GameConfig::OnRatingBtnClicked() {
    Hide({});
}

void GameConfig::OnMediationDebuggerBtnClicked() {
    auto* ads = RArereruza::Services::AdsService::InstanceOrNull();
    // The test suite belongs to this one adapter, so the cast yields null for another adapter as
    // well as for none, and both end in the warning.
    auto* mediation =
        ads ? dynamic_cast<RArereruza::Services::AdsServiceIronSource*>(ads->Ads()) : nullptr;
    if (!mediation) {
        engine::Debug::LogWarning("[GameConfig] There is no advert mediation to debug");
        return;
    }
    mediation->LaunchTestSuite();
    MessagePopup::Data data;
    data.title = "ADS TEST SUITE";
    // The readiness shown is a snapshot taken just after the suite was launched; the popup's text
    // does not follow later loads.
    data.description = fmt::format(
        "{0}: rewarded {1}, interstitial {2}.{3}", mediation->AdsName(),
        mediation->IsAdReady(RArereruza::Services::AdType::Reward) ? "loaded" : "not loaded",
        mediation->IsAdReady(RArereruza::Services::AdType::Interstitial) ? "loaded" : "not loaded",
        mediation->IsDebugMode() ? " Debug mode: rewards are granted without adverts." : "");
    if (GUIManager* screens = GUIManager::Get())
        screens->ShowGUI(GUIName::GUI_MessagePopupHandler, {data});
}

void GameConfig::OnCloseBtnClicked() {
    Hide({});
}
