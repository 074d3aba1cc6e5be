/*
 * Builds an advert record and, in the same constructor, updates the player's stored advert facts.
 * Construct it once per advert shown, since the count advances even if the record is never sent.
 */
#include "sdk/log/FAdLog.h"

#include "sdk/log/FPlayerInfoRepo.h"

namespace Orvane {

FAdLog::FAdLog(AdType type_, std::string adWhere_, int currentLevel_,
               std::optional<std::string> adPrecision_, std::optional<std::string> adCountry_,
               std::optional<std::string> adNetwork_, std::optional<std::string> adMediation_,
               double adRev_, std::optional<double> adLtv_)
    : BaseOrvaneLog("FAdLog"), type(type_), adWhere(std::move(adWhere_)),
      currentLevel(currentLevel_), adPrecision(std::move(adPrecision_)),
      adCountry(std::move(adCountry_)), adNetwork(std::move(adNetwork_)),
      adMediation(std::move(adMediation_)), adRev(CheckNumberNonNegative(adRev_, "adRev")),
      adLtv(adLtv_) {
    // The test is for presence, not value: a given 0 is stored, while an absent value leaves the
    // stored one alone.
    if (adLtv) FPlayerInfoRepo::SetAdLtv(*adLtv);
    // The count includes this advert: 4 stored gives 5.
    typeCount = FPlayerInfoRepo::IncrementAdCount(type);
    // Banners advance their own typeCount but leave the inherited adCount as it was.
    if (type == AdType::Interstitial || type == AdType::Reward) adCount += 1;
}

void FAdLog::WriteFields(Json& out) const {
    Put(out, "type$", static_cast<int>(type));
    Put(out, "adWhere$", adWhere);
    Put(out, "currentLevel", currentLevel);
    Put(out, "adPrecision", Nullable(adPrecision));
    Put(out, "adCountry", Nullable(adCountry));
    Put(out, "adNetwork", Nullable(adNetwork));
    Put(out, "adMediation", Nullable(adMediation));
    Put(out, "adRev", adRev);
    Put(out, "typeCount", typeCount);
    Put(out, "adLtv", Nullable(adLtv));
}

} // namespace Orvane
