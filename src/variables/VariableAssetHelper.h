#pragma once
// Text to value conversion for SetValue: texts as they are, numbers leniently, enumerations by
// member name, records and lists as JSON.

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "level/SheetNumber.h"
#include "variables/ValueTraits.h"

#include <optional>
#include <string>
#include <string_view>

namespace Mirelo::VariableAsset {

// Outside text quoted in a log line, cut to a bound so that a hostile text cannot flood the log.
std::string BoundedQuote(std::string_view text);

class VariableAssetHelper {
public:
    // The value of `text` as a T, or none (with a log line saying why).
    template <class T>
    static std::optional<T> GetValue(std::string_view text) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(text);
        } else {
            if (text.empty()) {
                engine::Debug::LogWarning("Value cannot be empty");
                return std::nullopt;
            }
            const std::string_view trimmed = SheetNumber::Trim(text);
            if constexpr (std::is_same_v<T, int>) {
                return SheetNumber::ParseInt(trimmed).value_or(0);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return static_cast<T>(
                    SheetNumber::ParseFloat(trimmed, SheetNumberFormat::Invariant(), false)
                        .value_or(0.f));
            } else if constexpr (NamedEnum<T>) {
                return EnumByName<T>(trimmed);
            } else if constexpr (ValueTraits<T>::isClass) {
                auto parsed = engine::ParseJson(text);
                if (!parsed) return std::nullopt;
                T out{};
                if (ValueTraits<T>::FromJson(*parsed, out)) return std::nullopt;
                return out;
            } else {
                engine::Debug::LogWarning("Unsupported value with type: " +
                                          ValueTraits<T>::TypeName());
                return std::nullopt;
            }
        }
    }
};

} // namespace Mirelo::VariableAsset

namespace engine {
class Random;
}

namespace Mirelo::VariableAsset {

// A random integer in [0, maxExclusive) from `random`, else from the running engine's source,
// else from a fixed-seed source of the framework; 0 when maxExclusive is not above 0.
int RandomBelow(engine::Random* random, long long maxExclusive);

} // namespace Mirelo::VariableAsset
