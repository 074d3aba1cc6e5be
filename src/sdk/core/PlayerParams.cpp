/*
 * Forwards the game's reads and writes of player facts to FPlayerInfoRepo and its A/B test reads
 * to OrvaneConfig. It keeps no state of its own: a level or ad count set here goes to the
 * repository that BasicLog reads when it fills a record.
 */
#include "sdk/core/PlayerParams.h"

#include "sdk/config/OrvaneConfig.h"
#include "sdk/log/FPlayerInfoRepo.h"

namespace Orvane {

std::string PlayerParams::AccountID() {
    return FPlayerInfoRepo::AccountId();
}
void PlayerParams::SetAccountID(const std::string& id) {
    FPlayerInfoRepo::SetAccountId(id);
}
std::string PlayerParams::AbTestingVariable() {
    return OrvaneConfig::RunningAbTesting();
}
std::string PlayerParams::AbTestingValue() {
    return OrvaneConfig::AbTestingString();
}
FTime::DateTime PlayerParams::FirstLoginDate() {
    return FPlayerInfoRepo::FirstLoginDate();
}
int PlayerParams::MaxPassedLevel() {
    return FPlayerInfoRepo::MaxPassedLevel();
}
void PlayerParams::SetMaxPassedLevel(int level) {
    FPlayerInfoRepo::SetMaxPassedLevel(level);
}
int PlayerParams::InterstitialAdCount() {
    return FPlayerInfoRepo::AdCount(AdType::Interstitial);
}
void PlayerParams::SetInterstitialAdCount(int count) {
    FPlayerInfoRepo::SetAdCount(AdType::Interstitial, count);
}
int PlayerParams::RewardAdCount() {
    return FPlayerInfoRepo::AdCount(AdType::Reward);
}
void PlayerParams::SetRewardAdCount(int count) {
    FPlayerInfoRepo::SetAdCount(AdType::Reward, count);
}
// The id is the repository's session count itself, not a generated token.
int PlayerParams::SessionId() {
    return FPlayerInfoRepo::SessionCount();
}

} // namespace Orvane
