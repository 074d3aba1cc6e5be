#pragma once
// What the windowed back end's tests share: SDL on its offscreen video and dummy audio drivers
// (no display or sound card in CI), a fresh temporary folder, and a small offscreen window.

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace sdltest {

inline void UseOffscreenDrivers() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// An offscreen window drawn in software unless a render driver is named; none when SDL cannot
// make it, with `error` saying why.
inline std::unique_ptr<engine::SdlBackend>
OffscreenBackend(int width, int height, std::string driver = "", std::string* error = nullptr) {
    UseOffscreenDrivers();
    engine::SdlBackendOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    options.renderDriver = std::move(driver);
    std::string why;
    auto backend = engine::SdlBackend::Create(options, &why);
    if (error)
        *error = why;
    else
        EXPECT_TRUE(backend) << why;
    return backend;
}

// Keeps every library now loaded (the GL driver SDL opened) loaded until the process ends. SDL
// unloads the driver when its video stops, and what the driver's own globals still held would
// then read as leaked to the sanitizer's leak check.
inline void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("boltwood-sdl-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A 40 x 20 px sprite of pure green, written as an SVG file in `folder`.
inline engine::Sprite GreenSvgSprite(const TempFolder& folder, const std::string& name) {
    const std::string path = folder.File(name + ".svg");
    std::ofstream(path) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                        << R"(<rect width="40" height="20" fill="#00FF00"/></svg>)";
    engine::SpriteDesc desc;
    desc.name = name;
    desc.pixelSize = {40, 20};
    desc.path = path;
    return engine::Sprite(desc);
}

} // namespace sdltest
