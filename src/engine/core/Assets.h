#pragma once
// Where the shipped content lives (assets/ of the source tree, or beside an installed game).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets {
public:
    // SetRoot's value or $BOLTWOOD_ASSETS_DIR when given; else the first that holds a "sprites"
    // folder: the source tree's assets for a program of the build folder, ../share/boltwood/assets
    // beside an installed program, an "assets" folder beside the executable or up to five folders
    // above it, ./assets.
    static const std::string& Root();
    // Chooses the folder; an empty one forgets the choice, so that the next call searches again.
    static void SetRoot(std::string root);
    // Whether Root() holds the shipped assets, and every folder looked at to choose it.
    static bool Found();
    static std::vector<std::string> Searched();
    // What a program says when Found() is false: the folders looked at and how to name another.
    static std::string NotFoundReport();
    // Root() + "/" + relative.
    static std::string Path(std::string_view relative);
    // The whole file, or none when it cannot be read.
    static std::optional<std::string> ReadText(std::string_view relative);

    // The first that holds the enciphered stages ("levels"): the build folder's "content" for a
    // program of the build folder, ../share/boltwood/content beside an installed program, a
    // "content" folder beside the executable or up to five folders above it, ./content.
    static std::string ContentRoot();
};

} // namespace engine
