#include "variables/AssetEnums.h"

namespace Mirelo::VariableAsset {

const std::vector<std::pair<std::string_view, AssetMode>>& EnumInfo<AssetMode>::Members() {
    static const std::vector<std::pair<std::string_view, AssetMode>> members{
        {"Persistent", AssetMode::Persistent}, {"Runtime", AssetMode::Runtime}};
    return members;
}

const std::vector<std::pair<std::string_view, VariableMode>>& EnumInfo<VariableMode>::Members() {
    static const std::vector<std::pair<std::string_view, VariableMode>> members{
        {"Constant", VariableMode::Constant}, {"Asset", VariableMode::Asset}};
    return members;
}

const std::vector<std::pair<std::string_view, LoaderState>>& EnumInfo<LoaderState>::Members() {
    static const std::vector<std::pair<std::string_view, LoaderState>> members{
        {"Idle", LoaderState::Idle},         {"Start", LoaderState::Start},
        {"Progress", LoaderState::Progress}, {"Error", LoaderState::Error},
        {"Timeout", LoaderState::Timeout},   {"Cancel", LoaderState::Cancel},
        {"Complete", LoaderState::Complete}};
    return members;
}

} // namespace Mirelo::VariableAsset
