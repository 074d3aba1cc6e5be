/*
 * Loads a folder's sounds into a list sorted by name, which Get then searches by halving. The
 * constructor first collects the paths, then reads, decodes and stores each file; a failure is
 * logged and the remaining files still load.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/Wav.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
bool ReadAll(const fs::path& path, std::string& out) {
    // Opening at the end makes tellg give the file's size, so the buffer is sized once; the seek
    // back to 0 must come before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(out.data(), size));
}
} // namespace

ClipLibrary::ClipLibrary(const std::string& folder) {
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code overloads turn a missing folder into an error line and an empty library
    // instead of an exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // The extension match is exact, so "a.WAV" is passed over.
        if (it->is_regular_file(ec) && p.extension() == ".wav") files.push_back(p);
    }
    if (ec) Debug::LogError("[ClipLibrary] Cannot list sounds in {}: {}", folder, ec.message());
    for (const fs::path& p : files) {
        std::string bytes, error;
        std::optional<WavData> wav;
        if (ReadAll(p, bytes))
            wav = DecodeWav(bytes, &error);
        else
            error = "cannot read the file";
        if (!wav) {
            Debug::LogError("[ClipLibrary] Cannot read sound {}: {}", p.string(), error);
            continue;
        }
        clips_.push_back(std::make_shared<const AudioClip>(
            p.stem().string(), std::move(wav->samples), wav->channels, wav->rate, p.string()));
    }
    // Directory order is unspecified, and the binary search in Get needs the clips sorted by this
    // same comparison.
    std::sort(clips_.begin(), clips_.end(),
              [](const AudioClipRef& a, const AudioClipRef& b) { return a->name() < b->name(); });
}

const ClipLibrary& ClipLibrary::Default() {
    static const ClipLibrary library(Assets::Path("sounds"));
    return library;
}

AudioClipRef ClipLibrary::Get(std::string_view name) const {
    auto it =
        std::lower_bound(clips_.begin(), clips_.end(), name,
                         [](const AudioClipRef& c, std::string_view n) { return c->name() < n; });
    // lower_bound gives the first name not less than the one asked for: with only "bolt_2" stored,
    // "bolt" lands on it, so equality must be checked.
    return it != clips_.end() && (*it)->name() == name ? *it : nullptr;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const AudioClipRef& c : clips_)
        out.push_back(c->name());
    return out;
}

} // namespace engine
