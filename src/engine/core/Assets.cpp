/*
 * Finds the asset folder on first use and turns relative names into file reads beneath it. Root
 * and SetRoot share g_root under one mutex; once it is set, by either of them, Find is not run
 * again.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {
namespace fs = std::filesystem;

std::mutex g_mutex;
std::optional<std::string> g_root;

bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "sprites", ec);
}

std::string Find() {
    if (const char* env = std::getenv("BOLTWOOD_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // The executable's folder and up to five parents are tried. From /opt/game/bin that is
        // bin, game, opt and then /, where the break ends the climb because the top folder is its
        // own parent.
        for (int up = 0; up <= 5 && !dir.empty(); ++up) {
            if (HoldsAssets(dir / "assets")) return (dir / "assets").string();
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    return (fs::current_path(ec) / "assets").string();
}
} // namespace

const std::string& Assets::Root() {
    std::lock_guard lock(g_mutex);
    if (!g_root) g_root = Find();
    return *g_root;
}

void Assets::SetRoot(std::string root) {
    std::lock_guard lock(g_mutex);
    g_root = std::move(root);
}

std::string Assets::Path(std::string_view relative) {
    return Root() + "/" + std::string(relative);
}

std::optional<std::string> Assets::ReadText(std::string_view relative) {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace engine
