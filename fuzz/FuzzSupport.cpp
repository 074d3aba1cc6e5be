/*
 * Keeps per-process state in function-local statics: the first call silences the log or makes the
 * folder, later calls reuse the result, and the folder is removed when statics are destroyed at
 * normal exit.
 */
#include "FuzzSupport.h"

#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

void QuietLog() {
    static const bool done = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)done;
}

namespace {

struct Scratch {
    std::string path;
    Scratch() {
        // Memory-backed when the machine has it: the readers under test sync what they write.
        const char* tmp = std::getenv("TMPDIR");
        const std::string root = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                 : tmp && *tmp                             ? tmp
                                                                           : "/tmp";
        // The process id keeps fuzzers running side by side out of each other's files.
        path = root + "/boltwood-fuzz-" + std::to_string(::getpid());
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // After a failed open this writes nothing and the stream stays failed, so the result is false.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    // A folder that does not exist yet is no error here, so a first call works too.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
}

} // namespace fuzz
