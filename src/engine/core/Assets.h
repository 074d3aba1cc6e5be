#pragma once
// Where the shipped content lives (assets/ of the source tree, or beside an installed game).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Assets {
public:
    // The first that holds a "sprites" folder: SetRoot's value, $BOLTWOOD_ASSETS_DIR, an
    // "assets" folder beside the executable or up to five folders above it, ./assets.
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Root() + "/" + relative.
    static std::string Path(std::string_view relative);
    // The whole file, or none when it cannot be read.
    static std::optional<std::string> ReadText(std::string_view relative);
};

} // namespace engine
