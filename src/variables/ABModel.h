#pragma once
// A/B option models: named options with weights, one of which is picked per installation by
// weight and kept in the stored preferences under "mirelo_ab." + id + ".ab".

#include "variables/ValueTraits.h"

#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace Mirelo::VariableAsset {

struct ABOption {
    std::string name;
    int weight = 0;
    // The sum of the weights of the options before this one, filled by TotalWeight.
    int stWeight = 0;
    bool operator==(const ABOption&) const = default;
};

class ABModel {
public:
    virtual ~ABModel() = default;
    std::string id;
    // An option name that overrides the random choice.
    std::string focus;
    float percentUser = 0;
    std::string _current;
    bool operator==(const ABModel&) const = default;

    // The stored-preference key of this model's choice.
    std::string StoreKey() const { return "mirelo_ab." + id + ".ab"; }
};

template <class TOption = ABOption>
class ABModelT : public ABModel {
public:
    using OptionType = TOption;
    std::vector<TOption> options;
    // The stored choice was read.
    bool _readPP = false;
    int _totalWeight = 0;
    // Where random numbers come from; the running engine's source when none.
    engine::Random* random = nullptr;

    bool operator==(const ABModelT& o) const {
        return ABModel::operator==(o) && options == o.options;
    }

    // Names every fault in the options; a negative weight is set to 0.
    bool Validate();
    // Fills each option's stWeight and returns the sum of the weights.
    int TotalWeight();
    // The index a roll x in [0, total) lands on: the last option whose stWeight <= x; -1 when
    // there are no options.
    int IndexForRoll(int x);
    // A random index by weight.
    int RandomByWeight();
    // Picks an option by weight, keeps its name as the choice and stores it.
    std::string RandomOption();
    // The focus when set; otherwise the choice, read from the stored preferences the first time
    // it is empty.
    const std::string& current();
};

using ABModelBasic = ABModelT<ABOption>;

template <>
struct ValueTraits<ABOption> {
    static constexpr bool isClass = true;
    static std::string TypeName() { return "ABOption"; }
    static Json ToJson(const ABOption& v) { return Json{{"name", v.name}, {"weight", v.weight}}; }
    static JsonProblem FromJson(const Json& json, ABOption& out);
    static std::string Text(const ABOption& v) { return ToJson(v).dump(); }
    static std::optional<ABOption> FromSheet(std::string_view) { return std::nullopt; }
};

// {"id", "focus", "percentUser", "options": [{"name", "weight"}]}; absent members keep their
// values.
template <class M>
requires std::is_base_of_v<ABModel, M>
struct ValueTraits<M> {
    using TOption = typename M::OptionType;
    static constexpr bool isClass = true;
    static std::string TypeName() { return "ABModel"; }
    static Json ToJson(const M& v) {
        return Json{{"id", v.id},
                    {"focus", v.focus},
                    {"percentUser", ValueTraits<float>::ToJson(v.percentUser)},
                    {"options", ValueTraits<std::vector<TOption>>::ToJson(v.options)}};
    }
    static JsonProblem FromJson(const Json& json, M& out) {
        if (!json.is_object()) return "not an object";
        M read = out;
        for (auto [key, field] :
             {std::pair{"id", &ABModel::id}, std::pair{"focus", &ABModel::focus}})
            if (auto found = json.find(key); found != json.end())
                if (auto problem = ValueTraits<std::string>::FromJson(*found, read.*field))
                    return std::string(key) + " " + *problem;
        if (auto problem = detail::ReadFloatMember(json, "percentUser", read.percentUser))
            return problem;
        if (auto found = json.find("options"); found != json.end())
            if (auto problem = ValueTraits<std::vector<TOption>>::FromJson(*found, read.options))
                return "options" + *problem;
        out = std::move(read);
        return {};
    }
    static std::string Text(const M& v) { return ToJson(v).dump(); }
    static std::optional<M> FromSheet(std::string_view) { return std::nullopt; }
};

} // namespace Mirelo::VariableAsset

#include "variables/ABModelImpl.h"
