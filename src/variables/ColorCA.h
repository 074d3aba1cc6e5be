#pragma once
// A colour asset made of four float assets, one per channel: developer sliders tune each channel
// and the colour follows.

#include "variables/ValueAssets.h"

#include <memory>

namespace Mirelo::VariableAsset {

class ColorCA : public ColorAsset {
public:
    using ColorAsset::ColorAsset;
    ~ColorCA() override;
    std::shared_ptr<FloatAsset> r, g, b, a;

    // The colour of the four channels (a missing channel reads 0); listens to each of them.
    void Connect();
    // Writes the colour's channels back into the four assets as well.
    void Value(const engine::Color& v) override;
    using ColorAsset::Value;

private:
    void Pull();
    bool pushing_ = false;
};

} // namespace Mirelo::VariableAsset
