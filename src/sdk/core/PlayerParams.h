#pragma once
// The game's view of the player facts the SDK keeps.

#include "sdk/core/FTime.h"

#include <string>

namespace Orvane {

class PlayerParams {
public:
    static std::string AccountID();
    static void SetAccountID(const std::string& id);
    static std::string AbTestingVariable();
    static std::string AbTestingValue();
    static FTime::DateTime FirstLoginDate();
    static int MaxPassedLevel();
    static void SetMaxPassedLevel(int level);
    static int InterstitialAdCount();
    static void SetInterstitialAdCount(int count);
    static int RewardAdCount();
    static void SetRewardAdCount(int count);
    static int SessionId();
};

} // namespace Orvane
