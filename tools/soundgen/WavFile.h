#pragma once
// A finished sound rounded to 16 bits, and what a listen-check reads from it.

#include "Dsp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Rounds to 16 bits; anything beyond full scale is an error the caller has already refused.
std::vector<int16_t> Quantise(const Buffer& b);

struct Report {
    double seconds = 0;
    double peakDb = 0;
    double rmsDb = 0;
    double peak = 0;
    double firstSample = 0;
    double lastSample = 0;
    // For loops: the step from the last sample back to the first, against the steps inside.
    double seamStep = 0;
    double typicalStep = 0; // median
    double largeStep = 0;   // 99.9th percentile
};

Report Analyse(const std::vector<int16_t>& samples, int rate);

} // namespace soundgen
