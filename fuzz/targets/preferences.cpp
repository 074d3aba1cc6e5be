// The stored preferences file, as the game finds it in the data folder at start: read, every
// value read back, one value changed and saved, and the saved file read again.

#include "engine/core/Preferences.h"
#include "FuzzSupport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::string folder = fuzz::ScratchFolder() + "/preferences";
    fuzz::EmptyFolder(folder);
    const std::string path = folder + "/prefs.json";
    if (!fuzz::WriteFile(path, fuzz::Text(data, size))) return 0;

    engine::Preferences prefs(path);
    for (const char* key : {"CurrentLevel", "MusicVolume", "UserData", ""}) {
        (void)prefs.HasKey(key);
        (void)prefs.GetInt(key, -1);
        (void)prefs.GetFloat(key, -1.f);
        (void)prefs.GetString(key, "none");
    }
    prefs.SetInt("fuzz.saved", 1);
    // A store that read its file keeps what it read through a save and a second read.
    if (!prefs.Save()) std::abort();
    const engine::Preferences again(path);
    if (again.GetInt("fuzz.saved") != 1) std::abort();
    return 0;
}
