/*
 * Converts the player record to and from JSON and VIP start moments to and from Windows file
 * times. WriteFields and ReadFields mirror each other key by key, after the base class has handled
 * its own fields. VIP times are stored as plain integers, and the two conversion functions shift
 * between the 1601 and 1970 epochs.
 */
#include "meta/UserData.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

using FileTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
// 1601-01-01 to 1970-01-01 in file-time ticks.
constexpr int64_t kUnixEpochFileTime = 116'444'736'000'000'000;

} // namespace

// Counts 100 ns ticks from 1970 and adds the offset: one second past the Unix epoch gives
// 116,444,736,010,000,000. Flooring rounds a partial tick towards the past, before 1970 too.
int64_t VipSubscriptionData::ToFileTime(engine::DateTime utc) {
    return std::chrono::floor<FileTicks>(utc.time_since_epoch()).count() + kUnixEpochFileTime;
}

engine::DateTime VipSubscriptionData::FromFileTime(int64_t fileTime) {
    using engine::DateTime;
    // Clamped to what the clock can hold, so that a far-off stored value reads as far off.
    const auto lowest = std::chrono::floor<FileTicks>(DateTime::min().time_since_epoch()).count();
    const auto highest = std::chrono::floor<FileTicks>(DateTime::max().time_since_epoch()).count();
    int64_t sinceUnix = 0;
    if (__builtin_sub_overflow(fileTime, kUnixEpochFileTime, &sinceUnix)) sinceUnix = lowest;
    // One tick is kept free at each end because flooring may place `lowest` just before the
    // earliest moment DateTime can hold, and converting that back could overflow.
    sinceUnix = std::clamp(sinceUnix, lowest + 1, highest - 1);
    return DateTime{std::chrono::duration_cast<DateTime::duration>(FileTicks{sinceUnix})};
}

// Keys are written in declaration order, base fields first. A new field needs a line here and one
// in ReadFields, or its value is lost between sessions.
void UserData::WriteFields(RArereruza::Json& out) const {
    UserDataBase::WriteFields(out);
    out["boosterUndo"] = boosterUndo;
    out["boosterUnscrew"] = boosterUnscrew;
    out["boosterReplay"] = boosterReplay;
    out["ticket"] = ticket;
    out["unClaimedTicket"] = unClaimedTicket;
    // Absent and empty differ in the stored text: an absent list writes no key, an empty one
    // writes an empty array.
    if (boosterUseTimes) {
        RArereruza::Json list = RArereruza::Json::array();
        for (const BoosterUseTimes& entry : *boosterUseTimes)
            list.push_back({{"id", entry.id}, {"usedTimes", entry.usedTimes}});
        out["boosterUseTimes"] = std::move(list);
    }
    out["progressionClaimed"] = progressionClaimed;
    // Created as an array, so that a player without purchases still gets a list under this key.
    RArereruza::Json purchases = RArereruza::Json::array();
    for (const PurchaseTrackingData& entry : trackingBuyIAPs)
        purchases.push_back({{"productId", entry.productId}, {"buyTimes", entry.buyTimes}});
    out["trackingBuyIAPs"] = std::move(purchases);
    // The whole record is written or none of it, so its five fields stay together.
    if (vipSubscriptionData) {
        const VipSubscriptionData& vip = *vipSubscriptionData;
        out["vipSubscriptionData"] = {{"FiletimeUtcTimeBuyVip", vip.FiletimeUtcTimeBuyVip},
                                      {"VipDays", vip.VipDays},
                                      {"wasExpire", vip.wasExpire},
                                      {"wasNotifyExpire", vip.wasNotifyExpire},
                                      {"lastVipBundleId", vip.lastVipBundleId}};
    }
    out["petUnlockedIds"] = petUnlockedIds;
}

// The key strings must match those in WriteFields exactly, including the capitals in
// "FiletimeUtcTimeBuyVip" and "VipDays".
void UserData::ReadFields(RArereruza::JsonFieldReader& in) {
    using Reader = RArereruza::JsonFieldReader;
    UserDataBase::ReadFields(in);
    in.Read("boosterUndo", boosterUndo);
    in.Read("boosterUnscrew", boosterUnscrew);
    in.Read("boosterReplay", boosterReplay);
    in.Read("ticket", ticket);
    in.Read("unClaimedTicket", unClaimedTicket);
    // Read through the optional form, since the key may be missing from the text;
    // `trackingBuyIAPs` is a plain list and has no absent state.
    in.ReadOptionalList<BoosterUseTimes>("boosterUseTimes", boosterUseTimes,
                                         [](Reader& entry, BoosterUseTimes& out) {
                                             entry.Read("id", out.id);
                                             entry.Read("usedTimes", out.usedTimes);
                                         });
    in.Read("progressionClaimed", progressionClaimed);
    in.ReadList<PurchaseTrackingData>("trackingBuyIAPs", trackingBuyIAPs,
                                      [](Reader& entry, PurchaseTrackingData& out) {
                                          entry.Read("productId", out.productId);
                                          entry.Read("buyTimes", out.buyTimes);
                                      });
    in.ReadOptionalObject<VipSubscriptionData>(
        "vipSubscriptionData", vipSubscriptionData, [](Reader& vip, VipSubscriptionData& out) {
            vip.Read("FiletimeUtcTimeBuyVip", out.FiletimeUtcTimeBuyVip);
            vip.Read("VipDays", out.VipDays);
            vip.Read("wasExpire", out.wasExpire);
            vip.Read("wasNotifyExpire", out.wasNotifyExpire);
            vip.Read("lastVipBundleId", out.lastVipBundleId);
        });
    in.Read("petUnlockedIds", petUnlockedIds);
}
