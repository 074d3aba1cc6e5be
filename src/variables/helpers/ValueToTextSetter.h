#pragma once
// Shows an asset's value in a text label and follows its changes; as money when asked
// (1,234,567; 12M).

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "variables/Asset.h"

#include <memory>
#include <string>

namespace Mirelo::VariableAsset {

class ValueToTextSetter : public engine::Component {
public:
    bool formatCurrency = false;
    engine::Ref<engine::Text> text;
    std::shared_ptr<Asset> asset;

    void Awake() override;
    void OnDestroy() override;
    // Writes the asset's text into the label now.
    void Refresh();

    // From 1 to 9999999 with thousands separators; above, whole millions and "M"; 0 or less
    // "0"; a text that is no integer as it is.
    static std::string FormatCurrency(std::string_view value);

private:
    std::shared_ptr<Asset> listened_;
};

} // namespace Mirelo::VariableAsset
