#include "variables/Asset.h"

#include "engine/core/Log.h"

#include <cctype>

namespace Mirelo::VariableAsset {

std::string Asset::CacheName() const {
    std::string out = name;
    for (char& c : out)
        if (c == '.') c = '_';
    return out;
}

void Asset::FromJson(std::string_view) {
    engine::Debug::LogWarning("Child class of Asset should override FromJson()");
}

void Asset::FromOtherAsset(Asset&) {
    engine::Debug::LogWarning("Child class of Asset should override FromOtherAsset()");
}

void Asset::FromString(std::string_view) {}

void Asset::FromTSV(std::string_view) {}

void Asset::SetValue(std::string_view) {}

const std::string& Asset::getAssetVariableName() {
    if (_variableName.empty()) _variableName = StringToVariableName(name);
    return _variableName;
}

std::string Asset::StringToVariableName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool upper = false;
    for (char c : text) {
        if (c == '.') {
            upper = true;
            continue;
        }
        out.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c);
        upper = false;
    }
    return out;
}

} // namespace Mirelo::VariableAsset
