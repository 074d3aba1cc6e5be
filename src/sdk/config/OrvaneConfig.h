#pragma once
// Typed configuration classes filled from the gateway's values by field name: a field whose name
// matches a value takes it, the others keep their defaults. A class declares its fields with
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

    template <class T>
    static std::shared_ptr<const T> Build() {
        try {
            const nlohmann::json values =
                nlohmann::json::parse(JsonUtil::Dump(FConfigRepo::Configs()));
            return std::make_shared<const T>(values.get<T>());
        } catch (const std::exception& e) {
            engine::Debug::LogError("[OrvaneConfig] {} cannot be read: {}", typeid(T).name(),
                                    e.what());
            return std::make_shared<const T>();
        }
    }
};

} // namespace Orvane
