#pragma once
// Typed configuration classes filled from the gateway's values by field name: a field whose name
// matches a value takes it, the others keep their defaults; a value that cannot be read as its
// field's type leaves that one field at its default. A class declares its fields with
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT.
//
//   int consent = OrvaneConfig::Instance<OrvaneUMPConfig>()->f_ump_consent;

#include "engine/core/Log.h"
#include "sdk/config/FConfigRepo.h"
#include "sdk/core/ExecState.h"
#include "sdk/core/FConcurrentDict.h"
#include "sdk/core/FEvent.h"

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

namespace Orvane {

class OrvaneConfig {
public:
    // The instance of T, built from the stored values on the first request after each update.
    template <class T>
    static std::shared_ptr<const T> Instance() {
        auto made = Cache().GetOrAdd(std::type_index(typeid(T)),
                                     [] { return std::shared_ptr<const void>(Build<T>()); });
        return std::static_pointer_cast<const T>(made);
    }

    static std::string RunningAbTesting() { return FConfigRepo::RunningAbTesting(); }
    // The values under test as "key:value" joined with "_"; empty when none are.
    static std::string AbTestingString();
    static ExecState UpdateFromNet();
    static void SetUpdateFromNet(ExecState state);
    // Raised on the main thread after a successful update.
    static FEvent<>& OnUpdateFromNet();

    // Holds the update against the A/B text.
    static std::mutex& Locker();
    // Drops the cached A/B text and every built class (after a new answer was stored).
    static void Invalidate();
    static void Reset();

private:
    static FConcurrentDict<std::type_index, std::shared_ptr<const void>>& Cache();

    // `value` converted to the JSON kind of `like` (a field's default): numbers, numeric text
    // and booleans convert where the meaning is plain ("2" -> 2, 1/0 -> bool, "true" -> true);
    // false when it does not.
    static bool Convert(const nlohmann::json& value, const nlohmann::json& like,
                        nlohmann::json& out);

    // Field by field: a field whose value cannot be read keeps its default and is reported on
    // its own, the other fields still take theirs.
    template <class T>
    static std::shared_ptr<const T> Build() {
        try {
            const nlohmann::json values =
                engine::ParseJson(JsonUtil::Dump(FConfigRepo::Configs())).value_or(nullptr);
            nlohmann::json fields = T{};
            if (values.is_object() && fields.is_object()) {
                for (auto& [name, current] : fields.items()) {
                    const auto it = values.find(name);
                    if (it == values.end()) continue;
                    nlohmann::json converted;
                    bool ok = Convert(*it, current, converted);
                    if (ok) {
                        nlohmann::json probe = fields;
                        probe[name] = converted;
                        try {
                            (void)probe.get<T>();
                        } catch (const std::exception&) {
                            ok = false;
                        }
                    }
                    if (ok)
                        current = std::move(converted);
                    else
                        engine::Debug::LogError("[OrvaneConfig] {}.{} cannot be read from {}",
                                                typeid(T).name(), name, it->dump());
                }
            }
            return std::make_shared<const T>(fields.get<T>());
        } catch (const std::exception& e) {
            engine::Debug::LogError("[OrvaneConfig] {} cannot be read: {}", typeid(T).name(),
                                    e.what());
            return std::make_shared<const T>();
        }
    }
};

} // namespace Orvane
