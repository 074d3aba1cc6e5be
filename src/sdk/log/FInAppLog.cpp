/*
 * Records a purchase, adding it to the stored totals before reading them back so that the record's
 * totals include it. The totals reported belong to the currency with the most purchases, which may
 * differ from this purchase's currency; ltvIsoCurrencyCode says which it is.
 */
#include "sdk/log/FInAppLog.h"

#include "engine/core/Log.h"
#include "sdk/log/FPlayerInfoRepo.h"

namespace Orvane {

FInAppLog::FInAppLog(std::string productId_, double localizedPrice_, std::string isoCurrencyCode_,
                     std::string where_, std::string transactionId_, std::string purchaseToken_,
                     int currentLevel_)
    : BaseOrvaneLog("FInAppLog"), productId(std::move(productId_)), where(std::move(where_)),
      transactionId(std::move(transactionId_)), purchaseToken(std::move(purchaseToken_)),
      currentLevel(currentLevel_) {
    // The currency is settled first because it is also the key under which the purchase is
    // totalled.
    if (isoCurrencyCode_.empty()) {
        engine::Debug::LogError("Dwh Log invalid field: Null or empty currency code of InAppLog, "
                                "considering it as USD");
        isoCurrencyCode_ = "USD";
    }
    // This copy must come before the move below, which gives the string away.
    currencyCode = isoCurrencyCode_;
    isoCurrencyCode = std::move(isoCurrencyCode_);
    // Amounts are held exactly from here on; the price text rounds halves away from zero.
    localizedPrice = Decimal::FromDouble(CheckNumberNonNegative(localizedPrice_, "localizedPrice"));
    price = localizedPrice.ToFixed2();
    FPlayerInfoRepo::AddPurchase(currencyCode, localizedPrice);
    // With two USD purchases stored, a first EUR one is added under EUR, yet the totals read here
    // are still the USD ones.
    const InAppData totals = FPlayerInfoRepo::ReportedTotals();
    inAppLtv = totals.total;
    maxInApp = totals.max;
    ltvIsoCurrencyCode = totals.isoCurrencyCode;
    // This counter spans all currencies, unlike the count inside InAppData.
    inAppCount = FPlayerInfoRepo::IncrementInAppCount();
}

void FInAppLog::WriteFields(Json& out) const {
    Put(out, "productId$", productId);
    Put(out, "where$", where);
    Put(out, "price", price);
    Put(out, "currencyCode", currencyCode);
    Put(out, "localizedPrice", localizedPrice);
    Put(out, "isoCurrencyCode", isoCurrencyCode);
    Put(out, "transactionId", transactionId);
    Put(out, "purchaseToken", purchaseToken);
    Put(out, "currentLevel", currentLevel);
    Put(out, "inAppLtv", inAppLtv);
    Put(out, "maxInApp", maxInApp);
    Put(out, "ltvIsoCurrencyCode", ltvIsoCurrencyCode);
}

} // namespace Orvane
