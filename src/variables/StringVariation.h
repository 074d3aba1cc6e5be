#pragma once
// Values picked from a list of variations by a control asset (a boolean gives 0 or 1, an integer
// its value).

#include "variables/ValueAssets.h"

#include <memory>
#include <optional>
#include <vector>

namespace Mirelo::VariableAsset {

template <class T, class TAsset>
struct VariationInfo {
    std::shared_ptr<Asset> control;
    std::vector<std::shared_ptr<TAsset>> listOptions;

    // The value of the option at the control's index; none without a usable control or option.
    std::optional<T> Value() const {
        auto* vi = dynamic_cast<IVariationControl*>(control.get());
        std::optional<int> index = vi ? vi->VariationIndex() : std::nullopt;
        if (!index) {
            engine::Debug::LogWarning("ControlVI should not be null: " +
                                      (control ? control->ToString() : std::string("null")));
            return std::nullopt;
        }
        if (*index < 0 || static_cast<size_t>(*index) >= listOptions.size() ||
            !listOptions[static_cast<size_t>(*index)])
            return std::nullopt;
        return listOptions[static_cast<size_t>(*index)]->Value();
    }
};

// A text chosen by a control asset; without a usable variation it reads as its own value.
class StringVariation : public AssetT<std::string> {
public:
    static constexpr std::string_view menuEntry = "Variable Asset/Variation/String";
    using AssetT::AssetT;
    VariationInfo<std::string, StringAsset> variation;

    using AssetT::Value;
    const std::string& Value() override {
        if (auto chosen = variation.Value()) {
            chosen_ = std::move(*chosen);
            return chosen_;
        }
        return AssetT::Value();
    }

private:
    std::string chosen_;
};

} // namespace Mirelo::VariableAsset
