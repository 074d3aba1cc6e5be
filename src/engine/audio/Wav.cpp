/*
 * Reads RIFF WAVE bytes into interleaved 16-bit samples and writes such samples back as a 44-byte
 * header followed by PCM data. Decoding walks the chunk list once, noting the format fields and
 * the extent of the sample data, and checks them only after the walk, so the two chunks may come
 * in either order. Values are put together byte by byte with shifts, which makes the result
 * independent of the machine's own byte order.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Makes no bounds check, so the caller must know that at + 3 lies inside `b`. Going through
// uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher bytes.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

std::optional<WavData> Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Full scale is 32767 on both sides, so -1 gives -32767 and -32768 never comes out. 0.5 gives
// 16383.5, which rounds to 16384.
int16_t FromFloat(float v) {
    // NaN would pass through the clamp and has no integer value to round to; infinities become
    // silence too.
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// One sample of `bytesPerSample` little-endian bytes at `p`, as a 16-bit sample.
int16_t Sample(const char* p, int bytesPerSample, bool isFloat) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    if (isFloat) {
        uint32_t bits = static_cast<uint32_t>(u[0]) | static_cast<uint32_t>(u[1]) << 8 |
                        static_cast<uint32_t>(u[2]) << 16 | static_cast<uint32_t>(u[3]) << 24;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return FromFloat(f);
    }
    switch (bytesPerSample) {
        case 1:
            // 8-bit samples are unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255
            // gives 32512.
            return static_cast<int16_t>((static_cast<int>(u[0]) - 128) * 256);
        case 2:
            return static_cast<int16_t>(static_cast<uint16_t>(u[0] | u[1] << 8));
        case 3:
            // Keeps the upper two of three bytes and drops the lowest without rounding: FF 34 12
            // becomes 0x1234.
            return static_cast<int16_t>(static_cast<uint16_t>(u[1] | u[2] << 8));
        default:
            return static_cast<int16_t>(static_cast<uint16_t>(u[2] | u[3] << 8));
    }
}

void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

std::optional<WavData> DecodeWav(std::string_view bytes, std::string* error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return Fail(error, "not a RIFF WAVE file");
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    std::string_view data;
    bool haveData = false;
    // Needs a whole 8-byte chunk header to go on; a few stray bytes at the end are ignored.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        // The declared size may exceed what the file holds, so the checks below use the bytes
        // really present.
        const size_t available = std::min<size_t>(size, bytes.size() - body);
        if (id == "fmt ") {
            if (available < 16) return Fail(error, "format chunk too short");
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            blockAlign = U16(bytes, body + 12);
            bits = U16(bytes, body + 14);
            if (format == kFormatExtensible) {
                if (available < 40) return Fail(error, "extensible format chunk too short");
                // An extensible header names the real sample format in the first two bytes of its
                // sub-format field, 24 bytes into the chunk.
                format = U16(bytes, body + 24);
            }
            haveFormat = true;
        } else if (id == "data") {
            // A truncated last chunk keeps what is there.
            data = bytes.substr(body, available);
            haveData = true;
        }
        // A chunk that claims more than is left must be the last one; going on would put `at`
        // beyond the end.
        if (size > bytes.size() - body) break;
        // Chunks start at even offsets, so one of 5 bytes is followed by a pad byte and takes 6.
        at = body + size + (size & 1);
    }
    if (!haveFormat) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    const bool isFloat = format == kFormatFloat;
    if (format != kFormatPcm && !isFloat)
        return Fail(error, "unsupported sample format " + std::to_string(format));
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fail(error, "unsupported sample size " + std::to_string(bits));
    if (channels < 1 || channels > 8)
        return Fail(error, "unsupported channel count " + std::to_string(channels));
    if (rate < 1000 || rate > 384000)
        return Fail(error, "unsupported rate " + std::to_string(rate));
    const int bytesPerSample = bits / 8;
    // Also makes sure that blockAlign is not zero before the division below, since both factors
    // are at least 1 here. 24-bit stereo must give 6.
    if (blockAlign != bytesPerSample * channels) return Fail(error, "inconsistent block size");

    WavData out;
    out.channels = channels;
    out.rate = static_cast<int>(rate);
    // An incomplete last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
    const size_t frames = data.size() / blockAlign;
    out.samples.resize(frames * channels);
    // The same conversion as in Sample, without a call and a switch for each sample.
    if (bytesPerSample == 2 && !isFloat) {
        const auto* u = reinterpret_cast<const uint8_t*>(data.data());
        for (size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] =
                static_cast<int16_t>(static_cast<uint16_t>(u[2 * i] | u[2 * i + 1] << 8));
        return out;
    }
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] =
            Sample(data.data() + i * static_cast<size_t>(bytesPerSample), bytesPerSample, isFloat);
    return out;
}

std::string EncodeWav(const std::vector<int16_t>& samples, int channels, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36, plus the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, static_cast<uint32_t>(rate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace engine
