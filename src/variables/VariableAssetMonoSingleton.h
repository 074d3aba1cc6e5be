#pragma once
// The scene object, kept across scene loads, on which the framework runs its routines (sheet
// downloads).

#include "framework/Singleton.h"

namespace Mirelo::VariableAsset {

class VariableAssetMonoSingleton
    : public RArereruza::SingletonMonoDontDestroy<VariableAssetMonoSingleton> {};

} // namespace Mirelo::VariableAsset
