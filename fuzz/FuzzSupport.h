#pragma once
// What every fuzz target shares: the input as text, a quiet log, and a scratch folder for the
// readers that only read files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Detaches standard error from the engine log once, so that millions of rejected inputs do not
// each print a warning.
void QuietLog();

// A folder of this process only (under /dev/shm, else $TMPDIR, else /tmp), made on first use
// and removed at exit.
const std::string& ScratchFolder();

// Replaces `path` by `bytes`; false when it could not be written.
bool WriteFile(const std::string& path, std::string_view bytes);

// Removes `folder` and everything under it, then makes it again, empty.
void EmptyFolder(const std::string& folder);

} // namespace fuzz
