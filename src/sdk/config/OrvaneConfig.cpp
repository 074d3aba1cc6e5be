/*
 * Converts gateway values to the kind of a field's default and holds the process-wide state around
 * them: the update's progress, the cached A/B text, the built classes and the subscribers. Build
 * in the header calls Convert for each field that has a value of the same name. The A/B text is
 * computed on first request under Locker and, like the built classes, kept until Invalidate drops
 * it. Invalidate does not take Locker itself, so its caller must hold it, as Reset does.
 */
#include "sdk/config/OrvaneConfig.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace Orvane {

namespace {

std::atomic<ExecState> updateState{ExecState::NotStarted};

// Allocated once and never freed, so code that runs during program exit can still use it; the
// mutex, cache and event below follow the same pattern.
std::optional<std::string>& AbStringSlot() {
    static auto* slot = new std::optional<std::string>();
    return *slot;
}

// Strings lose their JSON quotes and booleans are capitalised, so {"a":"x","b":true} becomes
// "a:x_b:True" in AbTestingString.
std::string InvariantText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    return JsonUtil::Dump(value);
}

} // namespace

namespace {

bool ParseInteger(const std::string& text, std::int64_t& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a leading minus but no plus, so the plus is skipped here. The whole text
    // must then be consumed: "+5" gives 5, while "", "5 " and "2.0" fail, as does a number too
    // large for 64 bits.
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}

bool ParseReal(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // from_chars also reads "inf" and "nan", which JSON cannot hold as numbers, hence the
    // finiteness check.
    return ec == std::errc() && ptr == end && begin != end && std::isfinite(out);
}

std::string Lower(std::string text) {
    // tolower is undefined for negative char values, so each byte goes in as unsigned.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// The kind of `like` picks the branch, and `out` is written only when the result is true. A null
// value is refused unless the default is null too.
bool OrvaneConfig::Convert(const nlohmann::json& value, const nlohmann::json& like,
                           nlohmann::json& out) {
    if (like.is_boolean()) {
        if (value.is_boolean()) {
            out = value;
            return true;
        }
        if (value.is_number_integer() || value.is_number_unsigned()) {
            const auto n = value.get<std::int64_t>();
            if (n != 0 && n != 1) return false;
            out = n == 1;
            return true;
        }
        if (value.is_string()) {
            const std::string text = Lower(value.get<std::string>());
            if (text != "true" && text != "false") return false;
            out = text == "true";
            return true;
        }
        return false;
    }
    if (like.is_number_integer() || like.is_number_unsigned()) {
        std::int64_t n = 0;
        if (value.is_number_integer() || value.is_number_unsigned()) {
            out = value;
            return true;
        }
        if (value.is_number_float()) {
            const double d = value.get<double>();
            // Only whole floats pass, and only up to 9.0e15, just below 2^53, where a double still
            // holds every integer exactly: 3.0 gives 3, 3.5 is refused. The first test refuses
            // not-a-number as well, since it differs from itself.
            if (d != std::trunc(d) || std::abs(d) > 9.0e15) return false;
            out = static_cast<std::int64_t>(d);
            return true;
        }
        if (value.is_string() && ParseInteger(value.get<std::string>(), n)) {
            out = n;
            return true;
        }
        return false;
    }
    if (like.is_number_float()) {
        double d = 0;
        if (value.is_number()) {
            out = value.get<double>();
            return true;
        }
        if (value.is_string() && ParseReal(value.get<std::string>(), d)) {
            out = d;
            return true;
        }
        return false;
    }
    if (like.is_string()) {
        if (value.is_string()) {
            out = value;
        } else if (value.is_number()) {
            out = value.dump();
        } else if (value.is_boolean()) {
            out = value.get<bool>() ? "True" : "False";
        } else {
            return false;
        }
        return true;
    }
    // Objects, arrays and the like are taken as they are; the class's own reader decides.
    if (value.is_null() && !like.is_null()) return false;
    out = value;
    return true;
}

std::mutex& OrvaneConfig::Locker() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

FConcurrentDict<std::type_index, std::shared_ptr<const void>>& OrvaneConfig::Cache() {
    static auto* cache = new FConcurrentDict<std::type_index, std::shared_ptr<const void>>();
    return *cache;
}

std::string OrvaneConfig::AbTestingString() {
    // Held while the stored values are read too, so an update that stores and invalidates under
    // the same lock cannot leave text of the old answer in the cache.
    std::lock_guard guard(Locker());
    auto& cached = AbStringSlot();
    // The optional tells "not computed yet" from an empty text, so having no values under test is
    // cached as well.
    if (!cached) {
        std::string text;
        const Json testing = FConfigRepo::TestingConfigs();
        for (const auto& [key, value] : testing.items()) {
            if (!text.empty()) text += "_";
            text += key + ":" + InvariantText(value);
        }
        cached = std::move(text);
    }
    return *cached;
}

ExecState OrvaneConfig::UpdateFromNet() {
    return updateState.load();
}

void OrvaneConfig::SetUpdateFromNet(ExecState state) {
    updateState.store(state);
}

FEvent<>& OrvaneConfig::OnUpdateFromNet() {
    static auto* event = new FEvent<>();
    return *event;
}

void OrvaneConfig::Invalidate() {
    AbStringSlot().reset();
    Cache().Clear();
}

void OrvaneConfig::Reset() {
    {
        std::lock_guard guard(Locker());
        Invalidate();
    }
    updateState.store(ExecState::NotStarted);
    OnUpdateFromNet().Clear();
}

} // namespace Orvane
