/*
 * Builds a clip whose channel count and rate are at least 1, keeping later divisions defined.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int rate,
                     std::string path)
    : name_(std::move(name)), path_(std::move(path)), samples_(std::move(samples)),
      channels_(std::max(1, channels)), rate_(std::max(1, rate)) {
    // Seven samples in two channels become six.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

} // namespace engine
