#pragma once
// A component field that is either a constant or an asset's value.

#include "variables/ValueAssets.h"

#include <memory>

namespace Mirelo::VariableAsset {

template <class T, class TAsset>
struct Variable {
    VariableMode mode = VariableMode::Constant;
    T constValue{};
    std::shared_ptr<TAsset> assetValue;

    Variable() = default;
    Variable(T constant) : constValue(std::move(constant)) {}
    Variable(std::shared_ptr<TAsset> asset)
        : mode(VariableMode::Asset), assetValue(std::move(asset)) {}

    // The constant in Constant mode, else the asset's value (the default of T without one).
    T Value() const { return mode == VariableMode::Constant ? constValue : ValueOf(assetValue); }
    operator T() const { return Value(); }
};

// The short names components use: V::Float offsetX.
namespace V {
using Bool = Variable<bool, BoolAsset>;
using Int = Variable<int, IntAsset>;
using Float = Variable<float, FloatAsset>;
using FloatClamp = Variable<float, FloatClampAsset>;
using String = Variable<std::string, StringAsset>;
using PlatformString = Variable<std::string, PlatformStringAsset>;
using Color = Variable<engine::Color, ColorAsset>;
using Vector2 = Variable<engine::Vector2, Vector2Asset>;
using Vector3 = Variable<engine::Vector3, Vector3Asset>;
} // namespace V

} // namespace Mirelo::VariableAsset
