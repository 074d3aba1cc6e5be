/*
 * Finds the folder the game's data is read from and remembers the answer. The first query searches
 * and keeps the chosen root, whether it holds the sprites, and the folders tried; later queries
 * read that one record under a mutex until the root is set again. Paths and file reads build on
 * that root, while the content folder is searched for afresh on every call.
 */
#include "engine/core/Assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

// Recorded by the build (src/CMakeLists.txt); empty when compiled without them.
#ifndef BOLTWOOD_BUILD_DIR
#define BOLTWOOD_BUILD_DIR ""
#endif
#ifndef BOLTWOOD_BUILD_ASSETS_DIR
#define BOLTWOOD_BUILD_ASSETS_DIR ""
#endif
#ifndef BOLTWOOD_BUILD_CONTENT_DIR
#define BOLTWOOD_BUILD_CONTENT_DIR ""
#endif
#ifndef BOLTWOOD_INSTALL_DATA_DIR
#define BOLTWOOD_INSTALL_DATA_DIR "../share/boltwood"
#endif

namespace engine {
namespace {
namespace fs = std::filesystem;

struct Lookup {
    std::string root;
    bool found = false;
    std::vector<std::string> searched;
};

std::mutex g_mutex;
std::optional<Lookup> g_lookup;

bool IsDirectory(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

// Reads the Linux link to the running program. Where it cannot be read the path is empty, which
// leaves the working directory as the only candidate.
fs::path Executable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

// Whether the running program lies inside the build folder that compiled it.
bool InBuildFolder(const fs::path& exe) {
    const std::string build = BOLTWOOD_BUILD_DIR;
    if (build.empty() || exe.empty()) return false;
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(build, ec);
    if (ec) return false;
    // Compares whole path components, not characters: with a build folder /a/build, the program
    // /a/build2/game differs at the second name and counts as outside.
    const auto [end, _] = std::mismatch(canonical.begin(), canonical.end(), exe.begin(), exe.end());
    return end == canonical.end();
}

// The folders a program looks in for `name` ("assets" or "content"), best first.
std::vector<fs::path> Candidates(std::string_view name, const char* recorded) {
    std::vector<fs::path> out;
    const fs::path exe = Executable();
    if (InBuildFolder(exe) && *recorded) out.emplace_back(recorded);
    if (!exe.empty()) {
        fs::path dir = exe.parent_path();
        out.push_back((dir / BOLTWOOD_INSTALL_DATA_DIR / name).lexically_normal());
        // Starts at the program's own folder and goes up five more, or stops at the filesystem
        // root, whose parent is itself.
        for (int up = 0; up <= 5 && !dir.empty(); ++up) {
            out.push_back(dir / name);
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
    }
    std::error_code ec;
    // Added unconditionally, so the list is never empty; Find and ContentRoot rely on that when
    // they take its last entry.
    out.push_back(fs::current_path(ec) / name);
    return out;
}

Lookup Find() {
    Lookup lookup;
    // A folder named by the environment ends the search even when it holds no sprites; `found` is
    // then false and nothing else is tried.
    if (const char* env = std::getenv("BOLTWOOD_ASSETS_DIR"); env && *env) {
        lookup.root = env;
        lookup.found = IsDirectory(fs::path(env) / "sprites");
        lookup.searched.push_back(env);
        return lookup;
    }
    for (const fs::path& dir : Candidates("assets", BOLTWOOD_BUILD_ASSETS_DIR)) {
        lookup.searched.push_back(dir.string());
        if (IsDirectory(dir / "sprites")) {
            lookup.root = dir.string();
            lookup.found = true;
            return lookup;
        }
    }
    // With no match the root is still the last folder tried, so Path() keeps giving a definite
    // path; only Found() tells the difference.
    lookup.root = lookup.searched.back();
    return lookup;
}

// Call with g_mutex held: it fills and reads the shared record without locking.
const Lookup& Current() {
    if (!g_lookup) g_lookup = Find();
    return *g_lookup;
}
} // namespace

const std::string& Assets::Root() {
    std::lock_guard lock(g_mutex);
    return Current().root;
}

void Assets::SetRoot(std::string root) {
    std::lock_guard lock(g_mutex);
    if (root.empty()) {
        g_lookup.reset();
        return;
    }
    const bool found = IsDirectory(fs::path(root) / "sprites");
    g_lookup = Lookup{root, found, {root}};
}

bool Assets::Found() {
    std::lock_guard lock(g_mutex);
    return Current().found;
}

std::vector<std::string> Assets::Searched() {
    std::lock_guard lock(g_mutex);
    return Current().searched;
}

std::string Assets::NotFoundReport() {
    // Searched() takes the lock itself; g_mutex is not recursive, so it must not be held here.
    return fmt::format("no game assets (a folder holding \"sprites\") in {}; "
                       "set BOLTWOOD_ASSETS_DIR to the folder that holds them",
                       fmt::join(Searched(), ", "));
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

std::string Assets::ContentRoot() {
    const std::vector<fs::path> candidates = Candidates("content", BOLTWOOD_BUILD_CONTENT_DIR);
    for (const fs::path& dir : candidates)
        if (IsDirectory(dir / "levels")) return dir.string();
    return candidates.back().string();
}

} // namespace engine
