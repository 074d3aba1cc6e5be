#pragma once
// The operations of ABModelT, included by ABModel.h.

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "variables/ABModel.h"
#include "variables/VariableAssetHelper.h"

#include <set>

namespace Mirelo::VariableAsset {

template <class TOption>
bool ABModelT<TOption>::Validate() {
    if (options.empty()) {
        engine::Debug::LogWarning("ABModel options should not be empty!");
        return false;
    }
    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < options.size(); ++i) {
        TOption& option = options[i];
        if (option.name.empty()) {
            engine::Debug::LogWarning("ABModel - option name should not be null or empty, index: " +
                                      std::to_string(i));
            return false;
        }
        if (!seen.insert(option.name).second) {
            engine::Debug::LogWarning("ABModel - option name is duplicated <" + option.name + ">");
            return false;
        }
        if (option.weight < 0) {
            engine::Debug::LogWarning("ABModel - option <" + option.name +
                                      "> has invalid weight: " + std::to_string(option.weight));
            option.weight = 0;
        }
    }
    if (!focus.empty() && !seen.contains(focus)) {
        engine::Debug::LogWarning("ABModel - invalid focus option <" + focus +
                                  "> there are no option with that name!");
        return false;
    }
    return true;
}

template <class TOption>
int ABModelT<TOption>::TotalWeight() {
    // Summed wide and capped, so that hostile weights cannot overflow.
    long long total = 0;
    for (TOption& option : options) {
        option.stWeight = static_cast<int>(total);
        total = std::min<long long>(total + std::max(option.weight, 0), 1'000'000'000);
    }
    _totalWeight = static_cast<int>(total);
    return _totalWeight;
}

template <class TOption>
int ABModelT<TOption>::IndexForRoll(int x) {
    int chosen = -1;
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].stWeight <= x) chosen = static_cast<int>(i);
    return chosen;
}

template <class TOption>
int ABModelT<TOption>::RandomByWeight() {
    const int total = TotalWeight();
    const int x =
        total == 0 ? 0 : RandomBelow(random, static_cast<long long>(total) * 1000) % total;
    return IndexForRoll(x);
}

template <class TOption>
std::string ABModelT<TOption>::RandomOption() {
    const int index = RandomByWeight();
    if (index < 0) return {};
    _current = options[static_cast<size_t>(index)].name;
    _readPP = true;
    engine::PlayerPrefs::SetString(StoreKey(), _current);
    engine::PlayerPrefs::Save();
    return _current;
}

template <class TOption>
const std::string& ABModelT<TOption>::current() {
    if (!focus.empty()) return focus;
    if (_current.empty() && !_readPP) {
        _readPP = true;
        _current = engine::PlayerPrefs::GetString(StoreKey());
    }
    return _current;
}

} // namespace Mirelo::VariableAsset
