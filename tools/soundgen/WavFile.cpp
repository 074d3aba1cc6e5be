/*
 * Rounds a finished buffer to 16-bit integers and measures those integers rather than the floats,
 * so the report describes what is written to disk. main passes one Quantise result both to Analyse
 * and to the WAV encoder.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Silence gets -120 dB, since log10(0) would be minus infinity.
double Db(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -120.0;
}

} // namespace

std::vector<int16_t> Quantise(const Buffer& b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

Report Analyse(const std::vector<int16_t>& samples, int rate) {
    Report r;
    if (samples.empty()) return r;
    const auto value = [&](size_t i) { return samples[i] / 32768.0; };
    double sum = 0;
    std::vector<double> steps;
    steps.reserve(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double v = value(i);
        r.peak = std::max(r.peak, std::fabs(v));
        sum += v * v;
        if (i > 0) steps.push_back(std::fabs(v - value(i - 1)));
    }
    r.seconds = static_cast<double>(samples.size()) / rate;
    r.peakDb = Db(r.peak);
    r.rmsDb = Db(std::sqrt(sum / static_cast<double>(samples.size())));
    r.firstSample = value(0);
    r.lastSample = value(samples.size() - 1);
    r.seamStep = std::fabs(value(0) - value(samples.size() - 1));
    if (!steps.empty()) {
        std::sort(steps.begin(), steps.end());
        r.typicalStep = steps[steps.size() / 2];
        // The min keeps the index valid in very short sounds: two samples give index 1, but there
        // is only one step.
        r.largeStep = steps[std::min(steps.size() - 1, steps.size() * 999 / 1000)];
    }
    return r;
}

} // namespace soundgen
