#pragma once
// One purchase, with the purchase totals of the player's main currency.

#include "sdk/core/Decimal.h"
#include "sdk/log/BaseOrvaneLog.h"

namespace Orvane {

class FInAppLog : public BaseOrvaneLog {
public:
    std::string productId; // "productId$"
    std::string where;     // "where$"
    std::string price;     // "0.00", halves away from zero
    std::string currencyCode;
    Decimal localizedPrice;
    std::string isoCurrencyCode;
    std::string transactionId;
    std::string purchaseToken;
    int currentLevel = 0;
    Decimal inAppLtv;
    Decimal maxInApp;
    std::string ltvIsoCurrencyCode;

    // An empty currency is taken as "USD" (with an error line); the purchase is added to the
    // totals and the purchase count advances.
    FInAppLog(std::string productId, double localizedPrice, std::string isoCurrencyCode,
              std::string where, std::string transactionId, std::string purchaseToken,
              int currentLevel);
    std::string Event() const override { return "f_sdk_in_app_data"; }

protected:
    void WriteFields(Json& out) const override;
};

} // namespace Orvane
