/*
 * Maps the player flags and counters shared by all games to JSON keys of the same names, for the
 * base record's ToJson and FromJson to use.
 */
#pragma once
// The fields every game of the framework keeps in its player record: first-launch, purchase and
// settings flags. A game's record derives from it and adds its own fields after these.

#include "framework/StorageDataBase.h"

#include <cstdint>

namespace RArereruza {

class UserDataBase : public StorageDataBase {
public:
    // The initial values here and below also stand in for missing keys: a stored text without
    // "EnableMusic" leaves music on. This flag is saved with the record and is separate from the
    // service's isNewUser_, which Init works out anew.
    bool isNewUser = true;
    bool boughtStarterPack = false;
    bool IsNoAds = false;
    int32_t UserOpenAppSession = 0;
    int32_t UserPlayedCount = 0;
    bool IsFinishTutorial = false;
    bool EnableMusic = true;
    int32_t GraphicQuality = 0;
    bool EnableSound = true;
    bool EnableHaptic = true;
    bool EnableDynamicController = true;
    bool EnableDynamicBooster = true;
    bool EnableSwapControllerBooster = false;

protected:
    // A derived record that overrides this must call it first, or these fields drop out of the
    // text; the JSON type keeps keys in the order they are added.
    void WriteFields(Json& out) const override {
        out["isNewUser"] = isNewUser;
        out["boughtStarterPack"] = boughtStarterPack;
        out["IsNoAds"] = IsNoAds;
        out["UserOpenAppSession"] = UserOpenAppSession;
        out["UserPlayedCount"] = UserPlayedCount;
        out["IsFinishTutorial"] = IsFinishTutorial;
        out["EnableMusic"] = EnableMusic;
        out["GraphicQuality"] = GraphicQuality;
        out["EnableSound"] = EnableSound;
        out["EnableHaptic"] = EnableHaptic;
        out["EnableDynamicController"] = EnableDynamicController;
        out["EnableDynamicBooster"] = EnableDynamicBooster;
        out["EnableSwapControllerBooster"] = EnableSwapControllerBooster;
    }
    // Keys must match WriteFields letter for letter, capitals included: "isNewUser" but "IsNoAds".
    // A renamed key loses the stored value without a note, because an absent key is no problem to
    // the reader.
    void ReadFields(JsonFieldReader& in) override {
        in.Read("isNewUser", isNewUser);
        in.Read("boughtStarterPack", boughtStarterPack);
        in.Read("IsNoAds", IsNoAds);
        in.Read("UserOpenAppSession", UserOpenAppSession);
        in.Read("UserPlayedCount", UserPlayedCount);
        in.Read("IsFinishTutorial", IsFinishTutorial);
        in.Read("EnableMusic", EnableMusic);
        in.Read("GraphicQuality", GraphicQuality);
        in.Read("EnableSound", EnableSound);
        in.Read("EnableHaptic", EnableHaptic);
        in.Read("EnableDynamicController", EnableDynamicController);
        in.Read("EnableDynamicBooster", EnableDynamicBooster);
        in.Read("EnableSwapControllerBooster", EnableSwapControllerBooster);
    }
};

} // namespace RArereruza
