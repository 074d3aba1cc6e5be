#include "variables/ColorCA.h"

namespace Mirelo::VariableAsset {

ColorCA::~ColorCA() {
    for (const auto& channel : {r, g, b, a})
        if (channel) channel->RemoveListener(this);
}

void ColorCA::Connect() {
    for (const auto& channel : {r, g, b, a})
        if (channel) channel->AddListener(this, [this](const float&) { Pull(); });
    Pull();
}

void ColorCA::Pull() {
    if (pushing_) return;
    ColorAsset::Value(engine::Color(ValueOf(r), ValueOf(g), ValueOf(b), ValueOf(a)));
}

void ColorCA::Value(const engine::Color& v) {
    pushing_ = true;
    if (r) r->Value(v.r);
    if (g) g->Value(v.g);
    if (b) b->Value(v.b);
    if (a) a->Value(v.a);
    pushing_ = false;
    ColorAsset::Value(v);
}

} // namespace Mirelo::VariableAsset
