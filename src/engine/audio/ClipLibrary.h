#pragma once
// Every clip of a sounds folder by file stem, read once: ClipLibrary::Default().Get("place_bolt").

#include "engine/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ClipLibrary {
public:
    // Reads every .wav file of `folder` (not below it); an unreadable file is skipped with an
    // error line naming it.
    explicit ClipLibrary(const std::string& folder);

    // The clips of Assets::Path("sounds"), read on first use.
    static const ClipLibrary& Default();

    // The clip named exactly `name`, or none.
    AudioClipRef Get(std::string_view name) const;
    // By name.
    const std::vector<AudioClipRef>& clips() const { return clips_; }
    std::vector<std::string> names() const;

private:
    std::vector<AudioClipRef> clips_;
};

} // namespace engine
