#include "variables/ABModel.h"

namespace Mirelo::VariableAsset {

JsonProblem ValueTraits<ABOption>::FromJson(const Json& json, ABOption& out) {
    if (!json.is_object()) return "not an object";
    ABOption read = out;
    if (auto found = json.find("name"); found != json.end())
        if (auto problem = ValueTraits<std::string>::FromJson(*found, read.name))
            return "name " + *problem;
    if (auto found = json.find("weight"); found != json.end())
        if (auto problem = ValueTraits<int>::FromJson(*found, read.weight))
            return "weight " + *problem;
    out = std::move(read);
    return {};
}

} // namespace Mirelo::VariableAsset
