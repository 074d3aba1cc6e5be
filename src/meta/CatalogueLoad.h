#pragma once
// How the game service holds a shipped catalogue: loaded the first time it is asked for, and when
// that fails, the failure logged once and not tried again until a catalogue is set.

#include "engine/core/Log.h"

#include <memory>
#include <string_view>
#include <utility>

// `what` names the catalogue in the log line ("level", "pet", "booster"), `owner` the service
// that holds it.
template <class Asset>
Asset* LoadCatalogueOnce(std::shared_ptr<Asset>& held, bool& failed, std::string_view what,
                         std::string_view owner = "GameService") {
    if (!held && !failed) {
        auto loaded = Asset::Load();
        if (loaded) {
            held = std::move(*loaded);
        } else {
            failed = true;
            engine::Debug::LogError("[{}] The {} catalogue cannot be loaded: {}", owner, what,
                                    loaded.problem().Text());
        }
    }
    return held.get();
}
