#pragma once
// The player record: tickets, boosters, per-level booster use, purchases, VIP, flags, settings and
// pets. Stored as one JSON object whose keys are the field names in declaration order.
// The booster-use list and the VIP record may be absent (older or partial texts); absent ones
// are left out of the stored text, and every reader treats them as empty / not VIP.

#include "engine/core/Clock.h"
#include "framework/UserDataBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How often one booster was used in the current level.
struct BoosterUseTimes {
    std::string id;
    int32_t usedTimes = 0;
};

// How many times one store product was bought.
struct PurchaseTrackingData {
    std::string productId;
    int32_t buyTimes = 0;
};

// The VIP subscription: a period of whole days from a start moment.
struct VipSubscriptionData {
    // Start of the current period as a Windows file time (100 ns units since 1601-01-01 UTC).
    int64_t FiletimeUtcTimeBuyVip = 0;
    int32_t VipDays = 0;
    bool wasExpire = false;
    bool wasNotifyExpire = false;
    std::string lastVipBundleId;

    // Windows file time of a UTC instant and back.
    static int64_t ToFileTime(engine::DateTime utc);
    static engine::DateTime FromFileTime(int64_t fileTime);
};

class UserData : public RArereruza::UserDataBase {
public:
    using BoosterUseTimes = ::BoosterUseTimes;
    using PurchaseTrackingData = ::PurchaseTrackingData;
    using VipSubscriptionData = ::VipSubscriptionData;

    int32_t boosterUndo = 0;
    int32_t boosterUnscrew = 0;
    // The stock of "RETRY".
    int32_t boosterReplay = 0;
    int32_t ticket = 0;
    // Won on the win panel, credited at the next visit to the menu or claim.
    int32_t unClaimedTicket = 0;
    std::optional<std::vector<BoosterUseTimes>> boosterUseTimes;
    // Start levels of the progression ranges already claimed.
    std::vector<int32_t> progressionClaimed;
    std::vector<PurchaseTrackingData> trackingBuyIAPs;
    std::optional<VipSubscriptionData> vipSubscriptionData;
    // Pets unlocked outside the level rule.
    std::vector<std::string> petUnlockedIds;

protected:
    void WriteFields(RArereruza::Json& out) const override;
    void ReadFields(RArereruza::JsonFieldReader& in) override;
};
