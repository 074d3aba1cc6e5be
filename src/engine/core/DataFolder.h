#pragma once
// Where the game keeps its files: preferences, saves and logs.

#include <optional>
#include <string>

namespace engine {

class DataFolder {
public:
    // The first that is set and not empty: the --data-dir argument, $BOLTWOOD_DATA_DIR,
    // $XDG_DATA_HOME/boltwood (only when absolute, as XDG asks), ~/.local/share/boltwood.
    static std::string Resolve(std::optional<std::string> commandLine);

    // Creates the folder and its parents as needed; false when it is not a folder afterwards.
    static bool Ensure(const std::string& dir);
};

} // namespace engine
