// The variable assets' readers: the text as a config sheet over an asset of every type, as each
// asset's JSON, sheet text and SetValue text, as an A/B model and as lists that are then bound
// and walked. What each asset wrote as JSON must read back to the same JSON.

#include "FuzzSupport.h"
#include "variables/ABAsset.h"
#include "variables/ConfigAsset.h"
#include "variables/ListAsset.h"
#include "variables/ValueAssets.h"

#include <memory>
#include <string>
#include <vector>

using namespace Mirelo::VariableAsset;

namespace {

// One asset of every value type, named as a sheet names them.
std::vector<std::shared_ptr<Asset>> EveryType() {
    return {std::make_shared<BoolAsset>("flag"),
            std::make_shared<IntAsset>("count"),
            std::make_shared<FloatAsset>("speed"),
            std::make_shared<FloatClampAsset>("clamped"),
            std::make_shared<StringAsset>("title"),
            std::make_shared<ColorAsset>("tint"),
            std::make_shared<Vector2Asset>("offset"),
            std::make_shared<Vector3Asset>("position"),
            std::make_shared<Color2Asset>("background"),
            std::make_shared<LoaderStateAsset>("loader.state"),
            std::make_shared<LoaderAsset>("loader"),
            std::make_shared<ListIntAsset>("ids"),
            std::make_shared<ListStringAsset>("names"),
            std::make_shared<ListColorAsset>("colors"),
            std::make_shared<FloatCollectionAsset>("sizes"),
            std::make_shared<AB_NormalAsset>("ab")};
}

// The asset's JSON must read back, in a fresh asset of the same kind, to the same JSON.
void CheckRoundTrip(Asset& written, Asset& fresh) {
    const std::string json = written.ToJson();
    fresh.FromJson(json);
    if (fresh.ToJson() != json) __builtin_trap();
}

void Walk(ListStringAsset& list) {
    auto index = std::make_shared<IntAsset>("i");
    auto selected = std::make_shared<StringAsset>("s");
    list.selectedIndex = index;
    list.selectedAsset = selected;
    list.enableCache = true;
    list.Bind();
    for (int i = 0; i < 4; ++i) {
        const int a = list.Randomize1();
        const int b = list.Randomize();
        if (list.Count() > 0 && (a < 0 || a >= list.Count() || b < 0 || b >= list.Count()))
            __builtin_trap();
    }
    if (list.Count() > 0 && !list.Contains(list[0])) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(fuzz::Text(data, size));

    auto config = std::make_shared<ConfigAsset>("config");
    config->_value = EveryType();
    config->FromTSV(text);
    auto again = std::make_shared<ConfigAsset>("config");
    again->_value = EveryType();
    CheckRoundTrip(*config, *again);

    const auto fresh = EveryType();
    const auto fromJson = EveryType(), fromText = EveryType(), fromSet = EveryType();
    for (size_t i = 0; i < fresh.size(); ++i) {
        fromJson[i]->FromJson(text);
        fromText[i]->FromString(text);
        fromSet[i]->SetValue(text);
        for (const auto& read : {fromJson[i], fromText[i], fromSet[i]}) {
            auto blank = EveryType()[i];
            CheckRoundTrip(*read, *blank);
            (void)read->ViewCurrentValue();
        }
    }

    AB_NormalAsset ab("ab");
    ab.FromJson(text);
    auto& model = ab.typedModel();
    const int total = model.TotalWeight();
    const int chosen = model.RandomByWeight();
    if (!model.options.empty() && (chosen < 0 || chosen >= static_cast<int>(model.options.size())))
        __builtin_trap();
    if (total < 0) __builtin_trap();

    ListStringAsset names("names");
    names.FromJson(text);
    Walk(names);
    return 0;
}
