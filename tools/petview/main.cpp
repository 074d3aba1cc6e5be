// petview: draws a contact sheet of a pet look file (assets/config/pets/<stem>.json), one row per
// clip, for checking the pets' rigs and animations by eye.

#include "PetLook.h"
#include "PetSheet.h"

#include "engine/core/Assets.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Look files are a few tens of kilobytes; anything far larger is not one.
constexpr std::streamsize kMaxLookBytes = std::streamsize{4} << 20;

// Asks for one byte more than the limit, so a file of exactly 4194304 bytes passes and a longer
// one is refused without reading the rest. A shorter file makes read() stop early, which is
// expected; gcount() then gives the true length.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.resize(static_cast<size_t>(kMaxLookBytes) + 1);
    in.read(text.data(), kMaxLookBytes + 1);
    text.resize(static_cast<size_t>(in.gcount()));
    return static_cast<std::streamsize>(text.size()) <= kMaxLookBytes;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws a contact sheet of a pet look file: one row per clip (the trapped look's "
                 "first, then the released look's, in file order), the pose sampled at equal "
                 "steps across each clip, and the trapped look behind the cage in the last "
                 "column.\n  petview assets/config/pets/cat.json -o docs/screenshots/pets/cat.png"};
    std::string input;
    std::string assets;
    petview::SheetOptions options;
    bool noCage = false;
    app.add_option("look", input, "The pet look file")->required();
    app.add_option("-o,--output", options.path, "The PNG to write")->required();
    app.add_option("--assets", assets,
                   "The game's assets folder (default: found beside the program or above it)");
    app.add_option("--samples", options.samples, "Poses drawn per clip")->check(CLI::Range(1, 24));
    app.add_option("--ppu", options.pixelsPerUnit, "Pixels per world unit")
        ->check(CLI::Range(20, 200));
    app.add_flag("--no-cage", noCage, "Leaves out the cage column");
    // Returns from main on bad options or a call for help, so the code below sees only values that
    // passed the checks above.
    CLI11_PARSE(app, argc, argv);
    options.cage = !noCage;
    // Has to come before RenderSheet, which fetches the sprites.
    if (!assets.empty()) engine::Assets::SetRoot(assets);

    std::string text;
    if (!ReadFile(input, text)) {
        std::cerr << "petview: " << input << ": cannot be read or is too big\n";
        return 1;
    }
    std::vector<std::string> problems;
    const std::vector<petview::Look> looks = petview::ReadLooks(text, input, problems);
    // Problems do not stop the run: whatever could be read is still drawn.
    for (const std::string& problem : problems)
        std::cerr << "petview: " << problem << '\n';
    std::string error;
    if (!petview::RenderSheet(looks, options, error)) {
        std::cerr << "petview: " << error << '\n';
        return 1;
    }
    // The exit code is 0 when all went well, 2 when the sheet was written but something was
    // reported, and 1 when there is no sheet. A file without any readable look ends in 1, because
    // RenderSheet refuses an empty list.
    return problems.empty() ? 0 : 2;
}
