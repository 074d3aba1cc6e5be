/*
 * Subscribes to an asset on waking and rewrites a label from its current value at each
 * notification, until destruction ends the subscription.
 */
#include "variables/helpers/ValueToTextSetter.h"

#include "engine/ui/NumberFormat.h"
#include "level/SheetNumber.h"

namespace Mirelo::VariableAsset {

void ValueToTextSetter::Awake() {
    Refresh();
    if (!asset) return;
    // Remembers the asset subscribed to, so OnDestroy unsubscribes from that one even if the
    // public `asset` is reassigned later.
    listened_ = asset;
    listened_->AddListenner(*this, [this] { Refresh(); });
}

void ValueToTextSetter::OnDestroy() {
    if (listened_) listened_->RemoveListenner(*this);
    listened_.reset();
}

void ValueToTextSetter::Refresh() {
    engine::Text* label = text.get();
    if (!label || !asset) return;
    const std::string value = asset->ViewCurrentValue();
    label->text = formatCurrency ? FormatCurrency(value) : value;
}

std::string ValueToTextSetter::FormatCurrency(std::string_view value) {
    auto number = SheetNumber::ParseInt64(SheetNumber::Trim(value));
    if (!number) return std::string(value);
    if (*number <= 0) return "0";
    if (*number <= 9'999'999) return engine::NumberFormat::N0(*number);
    // Integer division drops the remainder: 12,999,999 shows as 12M.
    return engine::NumberFormat::N0(*number / 1'000'000) + "M";
}

} // namespace Mirelo::VariableAsset
