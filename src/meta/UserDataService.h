#pragma once
// The app-wide owner of the player record and the only way to change it: tickets, boosters and
// their per-level use counts, purchase counts, VIP days, remove-ads and starter-pack flags, the
// sound switches and pets. A changed value is written at once; counters that must not be lost
// force a save.

#include "engine/core/Event.h"
#include "framework/UserDataServiceBase.h"
#include "meta/UserData.h"

#include <functional>
#include <optional>
#include <string_view>

class UserDataService : public RArereruza::UserDataServiceBase<UserDataService, UserData> {
public:
    // Unlock level of a pet by id; none when the pet has no entry.
    using PetUnlockLevelLookup = std::function<std::optional<int>(std::string_view petId)>;

    // New ticket balance.
    engine::Event<int> OnTicketChanged;
    // New music switch.
    engine::Event<bool> OnMusicChanged;
    // New advert-free state.
    engine::Event<bool> OnRemoveAdsChanged;
    engine::Event<> OnBoosterchanged;

    // Tickets
    int Ticket() const;
    void SetTicket(int value);
    void AddTicket(int amount);
    // Spends `amount` when the balance covers it; false (and nothing changed) otherwise.
    bool UseTicket(int amount);
    // No save, no event.
    int UnClaimedTicket() const;
    void SetUnClaimedTicket(int value);

    // Booster stocks; a change raises OnBoosterchanged.
    int boosterUndo() const;
    void SetBoosterUndo(int value);
    int boosterUnscrew() const;
    void SetBoosterUnscrew(int value);
    int boosterReplay() const;
    void SetBoosterReplay(int value);
    // "UNDO", "UNSCREW" or "RETRY" gains `amount`; other ids and amounts below 1 are ignored.
    void AddBooster(std::string_view id, int amount);

    // Per-level booster use counts.
    int GetBoosterUsedTime(std::string_view id) const;
    // Stores nothing and returns 0 while the list is absent; no save.
    int SetBoosterUsedTime(std::string_view id, int times);
    void AddBoosterUsedTime(std::string_view id);

    // Purchase counts; counting forces a save and returns the new count.
    int CountPurchaseTrackingData(std::string_view productId);
    void AddPackagePurchared(std::string_view productId);
    int GetPurchaseCount(std::string_view productId) const;

    // Remove-ads bought, or VIP active.
    bool IsRemovedAds();
    // Sets the bought remove-ads flag.
    void SetIsRemovedAds(bool value);
    void ClearRemoveAds();
    bool IsBoughtStarterPack() const;
    void SetIsBoughtStarterPack(bool value);

    // Settings
    bool EnableMusic() const;
    void SetEnableMusic(bool value);
    bool EnableSound() const;
    void SetEnableSound(bool value);
    bool EnableHaptic() const;
    void SetEnableHaptic(bool value);

    // VIP: active until the start plus VipDays whole days (exclusive); once found over it stays
    // over until the next AddVipDays.
    bool IsVipSubscription();
    // VIP was bought at some time.
    bool WasActiveVip() const;
    // Extends an active period, or starts a new one now. Does not save: the purchase flow does.
    void AddVipDays(int days, std::string_view bundleId);
    // Puts the period 3 days in the past so that it is over. Does not save.
    void ExpireVip();

    // A pet is the player's once the level number is past its unlock level, or when unlocked
    // by id.
    bool IsPetUnlocked(std::string_view petId);
    void UnlockPet(std::string_view petId);
    // Replaces the game service's pet catalogue as the source of unlock levels; an empty lookup
    // goes back to the catalogue.
    static void SetPetUnlockLevelLookup(PetUnlockLevelLookup lookup);
    // The pet's unlock level from the lookup or the catalogue; none without an entry.
    static std::optional<int> PetUnlockLevel(std::string_view petId);

private:
    // Stores a changed value and writes the record; false when the value was already there.
    template <class T>
    bool WriteIfChanged(T& field, T value) {
        if (field == value) return false;
        field = value;
        WriteNow();
        return true;
    }
    // The current moment as a UTC file time.
    static int64_t NowFileTime();

    static inline PetUnlockLevelLookup petUnlockLevelLookup_;
};
