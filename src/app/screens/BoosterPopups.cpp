// The booster popups: the offer, the first-use explanation, time-up and the booster reward claim.

#include "app/HudBuild.h"
#include "app/screens/PopupFrame.h"
#include "app/screens/ScreenTemplates.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/boosters/Booster.h"
#include "gameplay/boosters/BoosterTutorial.h"
#include "gameplay/boosters/ClaimBoosterRewardPopup.h"
#include "gameplay/boosters/TimeUp.h"

namespace screens {

using namespace engine;

namespace {

// A big booster icon on a warm glow.
Image& AddBoosterIcon(Transform& panel, float y, float size) {
    // Added before the icon so that it lies behind it, and 1.6 times as large: an icon of 230 gets
    // a glow of 368.
    Image& glow =
        hud::AddImage(panel, "Glow", "popup_glow", kTop, {0, y}, {size * 1.6f, size * 1.6f});
    glow.raycastTarget = false;
    Image& icon = hud::AddImage(panel, "Icon", "booster_undo", kTop, {0, y}, {size, size});
    // The caller gets the icon back and can give it another booster's sprite; art of another shape
    // then fits the square without being stretched.
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    return icon;
}

// The caller needs both parts: the button to attach its handler, and the price text to hand to the
// screen.
struct PriceButton {
    Button* button = nullptr;
    Text* price = nullptr;
};

// A button with its action on the left and a ticket price on the right.
PriceButton AddPriceButton(Transform& panel, const char* name, const char* sprite,
                           const std::string& caption, Vector2 position, Vector2 size) {
    // Places and widths are shares of the button's width, so the parts keep clear of each other at
    // other sizes. For a width of 600, measured from the left, the caption spans 48 to 348, the
    // ticket 364 to 428 and the price 438 to 570.
    PriceButton out;
    out.button = &hud::AddButton(panel, name, sprite, kBottom, position, size);
    popup::AddPressEffect(*out.button);
    Transform& face = out.button->transform();
    Text& label = hud::AddLabel(face, "Label", caption, {0, 0.5f}, {size.x * 0.33f, 8},
                                {size.x * 0.5f, size.y - 40}, 58, Color::white(), 4);
    // A longer caption shrinks from 58 down to 30 before it would run into the ticket.
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 30;
    label.resizeTextMaxSize = 58;
    Image& ticket =
        hud::AddImage(face, "Ticket", "ticket_small", {1, 0.5f}, {-size.x * 0.34f, 8}, {64, 48});
    ticket.raycastTarget = false;
    out.price = &hud::AddLabel(face, "Price", "0", {1, 0.5f}, {-size.x * 0.16f, 8},
                               {size.x * 0.22f, size.y - 40}, 52, Color::white(), 4);
    out.price->resizeTextForBestFit = true;
    out.price->resizeTextMinSize = 26;
    out.price->resizeTextMaxSize = 52;
    return out;
}

// The frame comes first because the screen's fields point into it. The title, icon and description
// are kept as pointers so that one popup can present different boosters.
void BuildBooster(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopupOver, "UNDO", {860, 1120});
    Booster& screen = root.AddComponent<Booster>();
    Transform& panel = *f.panel;
    screen.titleTxt = f.title;
    screen.icon = &AddBoosterIcon(panel, -270, 230);
    screen.descriptionTxt =
        &popup::AddBodyText(panel, "Description", "", kTop, {0, -540}, {700, 220});

    // The player's tickets, so the price reads against what they have.
    Image& wallet =
        hud::AddImage(panel, "Wallet", "panel_inner", kBottom, {0, 320}, {300, 88}, true);
    wallet.raycastTarget = false;
    Image& walletTicket =
        hud::AddImage(wallet.transform(), "Ticket", "ticket", {0, 0.5f}, {62, 0}, {96, 72});
    walletTicket.raycastTarget = false;
    screen.ticketTxt = &hud::AddLabel(wallet.transform(), "Amount", "0", {0, 0.5f}, {190, 0},
                                      {170, 70}, 50, hud::kInk);

    Button& use = hud::AddButton(panel, "Use", "button_green", kBottom, {0, 150}, {520, 150});
    popup::AddPressEffect(use);
    // The opening text is what Booster itself writes for a price of zero, so its wording is not
    // repeated here.
    screen.priceTxt = &hud::AddLabel(use.transform(), "Label", std::string(Booster::PriceLabel(0)),
                                     kCentre, {-50, 8}, {340, 100}, 58, Color::white(), 4);
    screen.priceTxt->resizeTextForBestFit = true;
    screen.priceTxt->resizeTextMinSize = 32;
    screen.priceTxt->resizeTextMaxSize = 58;
    // Counted from the button's right edge. On the 520 wide button the ticket spans 388 to 452,
    // and the label, pushed 50 left of the centre, ends at 380.
    Image& useTicket =
        hud::AddImage(use.transform(), "Ticket", "ticket_small", {1, 0.5f}, {-100, 8}, {64, 48});
    useTicket.raycastTarget = false;
    use.onClick.Add(screen, [&screen] { screen.OnUseBtnClicked(); });
    // The screen gets the whole object, not just the Button, so it can move or hide it together
    // with its label and ticket.
    screen.useBtn = &use.gameObject();

    // Paying with an advert waits for the advert service; the offer shows the button beside the
    // use button once it has started.
    Button& watch =
        hud::AddButton(panel, "Watch", "button_purple", kBottom, {200, 150}, {380, 150});
    popup::AddPressEffect(watch);
    hud::AddImage(watch.transform(), "Icon", "icon_ad", {0, 0.5f}, {70, 8}, {90, 90})
        .raycastTarget = false;
    hud::AddLabel(watch.transform(), "Label", "FREE", kCentre, {40, 8}, {220, 100}, 58,
                  Color::white(), 4);
    watch.onClick.Add(screen, [&screen] { screen.OnWatchBtnClicked(); });
    // Off at first because the two buttons overlap as built: use spans -260 to 260 and watch 10 to
    // 390. Showing this one therefore also means moving or narrowing the other.
    watch.gameObject().SetActive(false);
    screen.watchBtn = &watch.gameObject();

    // The handlers capture the screen by reference, so they must not run once it has been
    // destroyed. The screen sits on the same root as the buttons, which ties their lifetimes
    // together.
    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });
}

// Built with a final false and no handler on a close button, so OK is the one way out that is
// connected here.
void BuildBoosterTutorial(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopupOver, "UNDO", {860, 980}, false);
    BoosterTutorial& screen = root.AddComponent<BoosterTutorial>();
    Transform& panel = *f.panel;
    screen.titleTxt = f.title;
    screen.icon = &AddBoosterIcon(panel, -270, 230);
    screen.descriptionTxt =
        &popup::AddBodyText(panel, "Description", "", kTop, {0, -560}, {700, 260});
    Button& ok =
        popup::AddTextButton(panel, "Ok", "button_green", "OK", kBottom, {0, 150}, {400, 150}, 62);
    ok.onClick.Add(screen, [&screen] { screen.OnOkBtnClicked(); });
}

// Connects three ways out: buying time, retrying and closing. Both paid choices show their cost,
// and the screen receives those texts so it can write the real prices over the starting 0.
void BuildTimeUp(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopup, "TIME'S UP!", {860, 1040});
    TimeUp& screen = root.AddComponent<TimeUp>();
    Transform& panel = *f.panel;

    // The empty clock, in the HUD timer's art.
    Image& clock = hud::AddImage(panel, "Clock", "timer_low", kTop, {0, -250}, {450, 165});
    clock.raycastTarget = false;
    // The label sits in the timer sprite's well, right of the stopwatch.
    hud::AddLabel(clock.transform(), "Time", "00:00", {0, 0.5f}, {280, 0}, {285, 78}, 66,
                  Color::white(), 4);
    popup::AddBodyText(panel, "Message", "Take 60 more seconds to finish, or try the level again.",
                       kTop, {0, -470}, {700, 160});

    // The two paid buttons share one size and one column. Their centres are 170 apart and they are
    // 150 high, which leaves a gap of 20.
    PriceButton add =
        AddPriceButton(panel, "AddTime", "button_green", "+60s", {0, 320}, {600, 150});
    screen.addTimePriceTxt = add.price;
    add.button->onClick.Add(screen, [&screen] { screen.OnAddTimeBtnClicked(); });
    PriceButton retry =
        AddPriceButton(panel, "Retry", "button_blue", "RETRY", {0, 150}, {600, 150});
    screen.retryPriceTxt = retry.price;
    retry.button->onClick.Add(screen, [&screen] { screen.OnRetryBtnClicked(); });

    f.close->onClick.Add(screen, [&screen] { screen.OnCloseBtnClicked(); });
}

void BuildClaimBoosterReward(SceneObject& root) {
    popup::Frame f = popup::Build(root, popup::kOrderPopupOver, "REWARD", {860, 780}, false);
    ClaimBoosterRewardPopup& screen = root.AddComponent<ClaimBoosterRewardPopup>();
    Transform& panel = *f.panel;
    // The most rewards the popup has places for.
    constexpr int kSlots = 3;
    for (int i = 0; i < kSlots; ++i) {
        // Slots 0, 1 and 2 land one spacing left of the centre, on it, and one spacing right. The
        // 1 subtracted is the middle index, so it has to change along with the number of slots.
        const float x = (static_cast<float>(i) - 1) * ClaimBoosterRewardPopup::kSlotSpacing;
        Image& slot =
            hud::AddImage(panel, "Slot", "panel_inner", kTop, {x, -290}, {210, 250}, true);
        slot.raycastTarget = false;
        Image& glow =
            hud::AddImage(slot.transform(), "Glow", "popup_glow", kTop, {0, -95}, {220, 220});
        glow.raycastTarget = false;
        Image& icon =
            hud::AddImage(slot.transform(), "Icon", "booster_undo", kTop, {0, -95}, {150, 150});
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        Text& amount = hud::AddLabel(slot.transform(), "Amount", "x1", kBottom, {0, 40}, {190, 64},
                                     52, Color::white(), 4);
        // The three lists run in parallel: index i means the same slot in each. They have to be
        // filled together and in the same order, or an amount would appear under the wrong icon.
        screen.boosterSlots.emplace_back(&slot.gameObject());
        screen.boosterIcons.emplace_back(&icon);
        screen.boosterAmounts.emplace_back(&amount);
    }
    Button& claim = popup::AddTextButton(panel, "Claim", "button_green", "CLAIM", kBottom, {0, 150},
                                         {440, 150}, 62);
    // The only button connected here, so the popup offers no way past the reward except claiming
    // it.
    claim.onClick.Add(screen, [&screen] { screen.OnClaimBtnClicked(); });
}

} // namespace

// Pairs a name with a builder function and builds nothing yet; the objects appear when the builder
// is called with a root. The three functions below work the same way.
Template BoosterScreen() {
    return {"Booster", BuildBooster};
}

Template BoosterTutorialScreen() {
    return {"BoosterTutorial", BuildBoosterTutorial};
}

Template TimeUpScreen() {
    return {"TimeUp", BuildTimeUp};
}

Template ClaimBoosterRewardPopupScreen() {
    return {"ClaimBoosterRewardPopup", BuildClaimBoosterReward};
}

} // namespace screens
