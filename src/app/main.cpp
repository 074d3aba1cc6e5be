// Boltwood's entry point. Until the game window exists it runs the headless demo.

#include "app/HeadlessDemo.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Usage() {
    std::puts(
        "usage: boltwood [--data-dir DIR] [--seconds S]\n"
        "  --data-dir DIR  where preferences and logs live (default: $XDG_DATA_HOME/boltwood)\n"
        "  --seconds S     how long the headless demo runs (default 4)");
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> dataDir;
    double seconds = 4;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtod(argv[++i], &end);
            if (!end || *end || seconds <= 0 || seconds > 3600) {
                std::fprintf(stderr, "boltwood: --seconds wants a number of seconds up to 3600\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "boltwood: unknown argument '%s'\n", argv[i]);
            Usage();
            return 2;
        }
    }

    const std::string dir = engine::DataFolder::Resolve(dataDir);
    if (engine::DataFolder::Ensure(dir)) {
        engine::Log::AddSink(std::make_shared<engine::FileSink>(dir + "/boltwood.log"));
        engine::PlayerPrefs::Use(std::make_shared<engine::Preferences>(dir + "/prefs.json"));
    } else {
        engine::Debug::LogWarning("The data folder '{}' cannot be created; nothing will be kept",
                                  dir);
    }

    std::puts("The game window comes with the front end; this is the headless engine demo.");
    int status = RunHeadlessDemo(seconds, stdout);
    engine::PlayerPrefs::Save();
    return status;
}
