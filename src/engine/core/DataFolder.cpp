/*
 * Picks the folder for the game's files from the command line, the environment or the account's
 * home, and creates it on request. Resolve only builds a path; Ensure is what touches the disk.
 */
#include "engine/core/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return value;
}

// $HOME, else the account's home, else the current folder.
std::string Home() {
    if (auto home = Env("HOME")) return *home;
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
        return account->pw_dir;
    return ".";
}

} // namespace

std::string DataFolder::Resolve(std::optional<std::string> commandLine) {
    if (commandLine && !commandLine->empty()) return *commandLine;
    if (auto dir = Env("BOLTWOOD_DATA_DIR")) return *dir;
    // front() needs a non-empty string, which Env guarantees by turning empty values into none.
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && xdg->front() == '/') return *xdg + "/boltwood";
    return Home() + "/.local/share/boltwood";
}

bool DataFolder::Ensure(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // create_directories also returns false for a folder that already exists, so this test gives
    // the answer instead.
    return std::filesystem::is_directory(dir, error);
}

} // namespace engine
