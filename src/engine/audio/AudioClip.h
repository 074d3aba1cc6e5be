#pragma once
// A sound: 16-bit samples in memory, interleaved by channel, with its name and where it came from.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // `samples` holds frames of `channels` values each; a trailing partial frame is dropped.
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int rate,
              std::string path = {});

    // The sound id: "place_bolt" for assets/sounds/place_bolt.wav.
    const std::string& name() const { return name_; }
    // The file it was read from; empty for clips made in memory.
    const std::string& path() const { return path_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    // Frames per second.
    int frequency() const { return rate_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const {
        return static_cast<double>(frames()) / static_cast<double>(rate_);
    }

private:
    std::string name_;
    std::string path_;
    std::vector<int16_t> samples_;
    int channels_;
    int rate_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace engine
