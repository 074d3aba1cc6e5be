/*
 * Reads and changes the player record held in data_. Most setters go through WriteIfChanged, which
 * stores and writes a differing value; where a setter has an event, it is raised after that, so
 * setting the same value again stays silent. Counter and ticket additions also end in Save(true).
 * VIP is kept as a start moment plus a number of days, and asking about it can itself mark the
 * period as over, which is why IsVipSubscription and IsRemovedAds are not const.
 * SetUnClaimedTicket and SetBoosterUsedTime change the record in memory only.
 */
#include "meta/UserDataService.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "meta/GameService.h"
#include "meta/pets/PetConfigAsset.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace {

// File times count 100 ns units, 10,000,000 to the second, so a day is 864,000,000,000 units.
constexpr int64_t kFileTicksPerDay = 24LL * 60 * 60 * 10'000'000;

// Sums that stay at the int range's ends instead of wrapping.
int AddClamped(int a, int64_t b) {
    // Both operands are widened to 64 bits before adding: INT32_MAX plus 1 is formed exactly and
    // then cut back to INT32_MAX.
    const int64_t sum = static_cast<int64_t>(a) + std::clamp<int64_t>(b, INT32_MIN, INT32_MAX);
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which end was passed.
int64_t AddClamped64(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

// The product leaves the 64-bit range above 10,675,199 days; the result then stays at the end
// matching the sign of days.
int64_t DaysToFileTicks(int days) {
    int64_t ticks = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(days), kFileTicksPerDay, &ticks))
        return days > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return ticks;
}

// Without a running engine the system clock stands in for the engine's clock.
engine::DateTime UtcNow() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) return e->clock().UtcNow();
    return std::chrono::system_clock::now();
}

// Level number of the stored stage index: two stages make one level.
int CurrentLevelNumber() {
    // Integer division pairs the stages: indexes 0 and 1 give level 1, 2 and 3 give level 2, and a
    // missing key counts as index 0.
    return engine::PlayerPrefs::GetInt("CurrentLevel", 0) / 2 + 1;
}

// Linear search for the first entry whose given id field equals id, or end() when there is none.
// Deducing List lets const readers and changing callers share it.
template <class List>
auto FindById(List& list, std::string_view id, auto member) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& entry) { return entry.*member == id; });
}

} // namespace

// With an engine, the offset is taken off local time: 15:00 at an offset of +2 h becomes 13:00
// UTC.
int64_t UserDataService::NowFileTime() {
    engine::DateTime utc = std::chrono::system_clock::now();
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
        // Local wall-clock time brought back to the UTC instant it stands for.
        utc = e->clock().LocalNow() - e->clock().LocalOffset();
    }
    return VipSubscriptionData::ToFileTime(utc);
}

// ---- Tickets

int UserDataService::Ticket() const {
    return data_.ticket;
}

// The new balance is stored and written before the event, so a listener that calls Ticket()
// already reads it.
void UserDataService::SetTicket(int value) {
    if (WriteIfChanged(data_.ticket, value)) OnTicketChanged(value);
}

void UserDataService::AddTicket(int amount) {
    SetTicket(AddClamped(data_.ticket, amount));
    Save(true);
}

bool UserDataService::UseTicket(int amount) {
    // A balance equal to the amount is enough: 5 tickets can pay 5 and leave 0.
    if (data_.ticket < amount) return false;
    // The amount is widened before the minus sign, because negating the lowest int would overflow.
    SetTicket(AddClamped(data_.ticket, -static_cast<int64_t>(amount)));
    Save(true);
    return true;
}

int UserDataService::UnClaimedTicket() const {
    return data_.unClaimedTicket;
}

void UserDataService::SetUnClaimedTicket(int value) {
    data_.unClaimedTicket = value;
}

// ---- Boosters

int UserDataService::boosterUndo() const {
    return data_.boosterUndo;
}

void UserDataService::SetBoosterUndo(int value) {
    if (WriteIfChanged(data_.boosterUndo, value)) OnBoosterchanged();
}

int UserDataService::boosterUnscrew() const {
    return data_.boosterUnscrew;
}

void UserDataService::SetBoosterUnscrew(int value) {
    if (WriteIfChanged(data_.boosterUnscrew, value)) OnBoosterchanged();
}

int UserDataService::boosterReplay() const {
    return data_.boosterReplay;
}

void UserDataService::SetBoosterReplay(int value) {
    if (WriteIfChanged(data_.boosterReplay, value)) OnBoosterchanged();
}

void UserDataService::AddBooster(std::string_view id, int amount) {
    if (amount <= 0) return;
    // Logged before the id is matched, so an unknown id appears in the log although no stock
    // changes.
    engine::Debug::Log("AddBooster: {0}, amount: {1}", id, amount);
    if (id == "UNDO")
        SetBoosterUndo(AddClamped(data_.boosterUndo, amount));
    else if (id == "UNSCREW")
        SetBoosterUnscrew(AddClamped(data_.boosterUnscrew, amount));
    else if (id == "RETRY")
        SetBoosterReplay(AddClamped(data_.boosterReplay, amount));
}

int UserDataService::GetBoosterUsedTime(std::string_view id) const {
    if (!data_.boosterUseTimes) return 0;
    const auto& list = *data_.boosterUseTimes;
    const auto it = FindById(list, id, &BoosterUseTimes::id);
    return it == list.end() ? 0 : it->usedTimes;
}

// An absent list is not created here; AddBoosterUsedTime does that. In an existing list an unknown
// id gets a new entry.
int UserDataService::SetBoosterUsedTime(std::string_view id, int times) {
    if (!data_.boosterUseTimes) return 0;
    auto& list = *data_.boosterUseTimes;
    auto it = FindById(list, id, &BoosterUseTimes::id);
    if (it == list.end()) it = list.insert(list.end(), {std::string(id), 0});
    it->usedTimes = times;
    return times;
}

void UserDataService::AddBoosterUsedTime(std::string_view id) {
    auto& list = data_.boosterUseTimes ? *data_.boosterUseTimes : data_.boosterUseTimes.emplace();
    auto it = FindById(list, id, &BoosterUseTimes::id);
    // Inserting may move the vector's storage, so the iterator is taken again from insert. The new
    // entry starts at 0, and the addition below makes the first use count 1.
    if (it == list.end()) it = list.insert(list.end(), {std::string(id), 0});
    it->usedTimes = AddClamped(it->usedTimes, 1);
    Save(true);
}

// ---- Purchases

int UserDataService::CountPurchaseTrackingData(std::string_view productId) {
    auto& list = data_.trackingBuyIAPs;
    auto it = FindById(list, productId, &PurchaseTrackingData::productId);
    // A product bought for the first time is entered with 0, so the increment below returns 1 for
    // it.
    if (it == list.end()) it = list.insert(list.end(), {std::string(productId), 0});
    it->buyTimes = AddClamped(it->buyTimes, 1);
    const int count = it->buyTimes;
    Save(true);
    return count;
}

void UserDataService::AddPackagePurchared(std::string_view productId) {
    CountPurchaseTrackingData(productId);
}

int UserDataService::GetPurchaseCount(std::string_view productId) const {
    const auto& list = data_.trackingBuyIAPs;
    const auto it = FindById(list, productId, &PurchaseTrackingData::productId);
    return it == list.end() ? 0 : it->buyTimes;
}

bool UserDataService::IsRemovedAds() {
    // With the bought flag set the VIP check is skipped, so this call does not notice a VIP period
    // that has run out.
    return data_.IsNoAds || IsVipSubscription();
}

void UserDataService::SetIsRemovedAds(bool value) {
    if (WriteIfChanged(data_.IsNoAds, value)) OnRemoveAdsChanged(data_.IsNoAds);
}

void UserDataService::ClearRemoveAds() {
    SetIsRemovedAds(false);
}

bool UserDataService::IsBoughtStarterPack() const {
    return data_.boughtStarterPack;
}

void UserDataService::SetIsBoughtStarterPack(bool value) {
    WriteIfChanged(data_.boughtStarterPack, value);
}

// ---- Settings

bool UserDataService::EnableMusic() const {
    return data_.EnableMusic;
}

void UserDataService::SetEnableMusic(bool value) {
    if (WriteIfChanged(data_.EnableMusic, value)) OnMusicChanged(value);
}

bool UserDataService::EnableSound() const {
    return data_.EnableSound;
}

void UserDataService::SetEnableSound(bool value) {
    WriteIfChanged(data_.EnableSound, value);
}

bool UserDataService::EnableHaptic() const {
    return data_.EnableHaptic;
}

void UserDataService::SetEnableHaptic(bool value) {
    WriteIfChanged(data_.EnableHaptic, value);
}

// ---- VIP

bool UserDataService::IsVipSubscription() {
    if (!data_.vipSubscriptionData) return false;
    VipSubscriptionData& vip = *data_.vipSubscriptionData;
    if (vip.VipDays == 0 || vip.wasExpire) return false;
    const int64_t end = AddClamped64(vip.FiletimeUtcTimeBuyVip, DaysToFileTicks(vip.VipDays));
    vip.wasExpire = VipSubscriptionData::ToFileTime(UtcNow()) >= end;
    if (!vip.wasExpire) return true;
    engine::Debug::Log("set expried false");
    vip.wasNotifyExpire = false;
    Save(false);
    return false;
}

// Stays true after expiry, because running out sets wasExpire and leaves VipDays as it was.
bool UserDataService::WasActiveVip() const {
    return data_.vipSubscriptionData && data_.vipSubscriptionData->VipDays != 0;
}

void UserDataService::AddVipDays(int days, std::string_view bundleId) {
    if (!data_.vipSubscriptionData) data_.vipSubscriptionData.emplace();
    // Must be asked before the fields below change: the answer decides between extending and
    // restarting. A record just created has 0 days and so counts as inactive.
    const bool active = IsVipSubscription();
    VipSubscriptionData& vip = *data_.vipSubscriptionData;
    if (active) {
        // The start is kept and only the length grows: 7 days extended by 30 become 37 days from
        // the original start, so unused days are not lost.
        vip.VipDays = AddClamped(vip.VipDays, days);
    } else {
        // A restart replaces both start and length; days of the finished period do not carry over.
        vip.FiletimeUtcTimeBuyVip = NowFileTime();
        vip.VipDays = days;
    }
    vip.lastVipBundleId = std::string(bundleId);
    vip.wasExpire = false;
    vip.wasNotifyExpire = false;
    // Raised on each call, also when an active period is merely extended.
    OnRemoveAdsChanged(true);
}

// A one-day period that began 3 days ago ended 2 days ago. Both flags are cleared so that the next
// IsVipSubscription goes through its normal expiry step instead of returning early. Without a VIP
// record nothing happens.
void UserDataService::ExpireVip() {
    if (!data_.vipSubscriptionData) return;
    VipSubscriptionData& vip = *data_.vipSubscriptionData;
    vip.VipDays = 1;
    vip.wasExpire = false;
    vip.wasNotifyExpire = false;
    vip.FiletimeUtcTimeBuyVip = AddClamped64(NowFileTime(), -DaysToFileTicks(3));
}

// ---- Pets

bool UserDataService::IsPetUnlocked(std::string_view petId) {
    const std::optional<int> unlockLevel = PetUnlockLevel(petId);
    // A pet without an unlock level counts as locked even if its id is in petUnlockedIds.
    if (!unlockLevel) return false;
    // Strictly past the level: a pet with unlock level 5 opens at level 6, which is stage index
    // 10.
    if (*unlockLevel < CurrentLevelNumber()) return true;
    const auto& ids = data_.petUnlockedIds;
    return std::find(ids.begin(), ids.end(), petId) != ids.end();
}

void UserDataService::UnlockPet(std::string_view petId) {
    auto& ids = data_.petUnlockedIds;
    // A repeated unlock returns before saving, so ids stay unique.
    if (std::find(ids.begin(), ids.end(), petId) != ids.end()) return;
    ids.emplace_back(petId);
    Save(true);
}

std::optional<int> UserDataService::PetUnlockLevel(std::string_view petId) {
    // A set lookup has the last word: when it returns none, the catalogue is not asked. Without a
    // lookup, a missing service, catalogue or entry each ends in none.
    if (petUnlockLevelLookup_) return petUnlockLevelLookup_(petId);
    GameService* service = GameService::InstanceOrNull();
    const PetConfigAsset* pets = service ? service->petConfigAsset() : nullptr;
    const LevelUnlock* unlock = pets ? pets->GetLevelUnlock(petId) : nullptr;
    if (!unlock) return std::nullopt;
    return unlock->levelUnlock;
}

void UserDataService::SetPetUnlockLevelLookup(PetUnlockLevelLookup lookup) {
    petUnlockLevelLookup_ = std::move(lookup);
}
